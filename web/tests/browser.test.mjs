// The page in a real browser: Debian's Chromium (the chromium on PATH, or KZ3_CHROMIUM) driven by
// playwright-core. The real picker cannot be driven headless, so it is stubbed to hand the page
// a file of the browser's private storage (OPFS), which the page then changes in place through
// the same File System Access calls. Every command's bytes are compared with what the native
// kz3save (KZ3_KZ3SAVE) writes into a copy of the same save.
//
// KZ3WEB_SITE names the built site folder.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { Layout, makeSave } from './fixture.mjs';

const site = process.env.KZ3WEB_SITE;
const kz3save = process.env.KZ3_KZ3SAVE;

function chromiumPath() {
  if (process.env.KZ3_CHROMIUM) return process.env.KZ3_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try { execFileSync(candidate, ['--version'], { stdio: 'ignore' }); return candidate; } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/setup web installs it)');
}

let server;
let origin;
let browser;
const scratch = mkdtempSync(join(tmpdir(), 'kz3web-'));

before(async () => {
  const files = { '/': ['index.html', 'text/html; charset=utf-8'], '/kz3web.js': ['kz3web.js', 'text/javascript'] };
  server = createServer((req, res) => {
    const [name, type] = files[req.url] || [];
    if (!name) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'content-type': type });
    res.end(readFileSync(join(site, name)));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// What kz3save makes of `bytes` with `args` (its command line before the file).
let runs = 0;
function native(bytes, ...args) {
  const file = join(scratch, `AV${++runs}.DAT`);
  writeFileSync(file, bytes);
  execFileSync(kz3save, [...args, file], { stdio: 'pipe' });
  return new Uint8Array(readFileSync(file));
}

async function open(locale = 'ja-JP', { hideApi = false, url = origin } = {}) {
  const context = await browser.newContext({ locale, acceptDownloads: true });
  const page = await context.newPage();
  if (hideApi) await page.addInitScript(() => { delete window.showOpenFilePicker; });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(url);
  await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
  return { context, page, errors };
}

// Puts `bytes` in the page's private storage as `name` and has the picker hand it over.
async function putSave(page, bytes, name = 'AV1.DAT') {
  await page.evaluate(async ([name, bytes]) => {
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle(name, { create: true });
    const w = await handle.createWritable();
    await w.write(new Uint8Array(bytes));
    await w.close();
    window.showOpenFilePicker = async () => [await root.getFileHandle(name)];
  }, [name, [...bytes]]);
}

async function fileOf(page, name = 'AV1.DAT') {
  return new Uint8Array(await page.evaluate(async (name) => {
    const root = await navigator.storage.getDirectory();
    return [...new Uint8Array(await (await (await root.getFileHandle(name)).getFile()).arrayBuffer())];
  }, name));
}

// Waits for the next message box and answers it; gives its text and kind.
async function answer(page, button = 'ok') {
  const box = page.locator('#kz3-box[open]');
  await box.waitFor();
  const seen = { text: await page.locator('#kz3-box-text').textContent(), style: Number(await box.getAttribute('data-style')) };
  await page.locator(button === 'ok' ? '#kz3-box-ok' : '#kz3-box-cancel').click();
  await page.locator('#kz3-box:not([open])').waitFor({ state: 'attached' });
  return seen;
}

const sameBytes = (a, b, what) => {
  assert.equal(a.length, b.length, what);
  const at = a.findIndex((v, i) => v !== b[i]);
  assert.equal(at, -1, `${what}: first difference at byte ${at}`);
};

async function choose(page) {
  await page.click('#Button1');
  await page.waitForFunction(() => document.getElementById('Label2').textContent.endsWith('テスト'));
}

test('a chosen save is shown as the window shows it', async () => {
  const { context, page, errors } = await open();
  await putSave(page, makeSave());
  await choose(page);
  assert.equal(await page.textContent('#Label2'), '012年04月07日：テスト');
  assert.equal(await page.inputValue('#CSpinEdit1'), '123456');
  assert.equal(await page.inputValue('#ComboBox1'), '四菱商事');
  assert.equal(await page.inputValue('#CSpinEdit2'), '0');
  const rows = await page.$$eval('#ListView1 tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.deepEqual(rows, [
    ['0', '013年02月01日', '  5', '     12,345,670'],
    ['1', '014年04月03日', '  6', '            500'],
    ['2', '015年06月05日', '  7', '  9,999,999,990']]);
  assert.equal(await page.title(), 'カザミドリ３ Editor - AV1.DAT');
  await page.focus('#ListView1');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await page.$$eval('#ListView1 tbody tr', (trs) => trs.map((tr) => tr.getAttribute('aria-selected'))),
    ['false', 'true', 'false']);
  for (const [field, label] of [['CSpinEdit1', 'Label3'], ['ComboBox1', 'Label4'], ['CSpinEdit2', 'Label5'], ['ListView1', 'Label6']])
    assert.equal(await page.getAttribute('#' + field, 'aria-labelledby'), label);
  assert.equal(await page.getAttribute('#ListView1', 'role'), 'grid');
  assert.deepEqual(errors, []);
  await context.close();
});

test('each command writes the bytes kz3save writes, and undo takes each back', async () => {
  const { context, page } = await open();
  const original = makeSave();
  await putSave(page, original);
  await choose(page);
  let expected = original;

  // 210億円, then 資金調達.
  await page.click('#Button3');
  assert.equal(await page.inputValue('#CSpinEdit1'), '2100000000');
  await page.click('#Button4');
  assert.deepEqual(await answer(page), { text: '資金調達を実行します。', style: 33 });
  assert.deepEqual(await answer(page), { text: '資金調達を実行しました。', style: 64 });
  expected = native(expected, 'set-cash', '2100000000');
  sameBytes(await fileOf(page), expected, 'set-cash');
  assert.equal(await page.isDisabled('#Button8'), false);

  // A stock typed by name, a count typed; out of range on leaving the field is clamped.
  await page.fill('#ComboBox1', '小林組');
  assert.equal(await page.inputValue('#CSpinEdit2'), '6');
  await page.fill('#CSpinEdit2', '40000');
  await page.click('#Button6');
  assert.equal(await page.inputValue('#CSpinEdit2'), '32767');
  await answer(page);
  assert.equal((await answer(page)).text, '株式購入を実行しました。');
  expected = native(expected, 'set-shares', '3', '32767');
  sameBytes(await fileOf(page), expected, 'set-shares 3');

  // All stocks: the list's last entry, picked with the keyboard.
  await page.focus('#ComboBox1');
  await page.keyboard.press('End');
  await page.keyboard.press('Alt+ArrowDown');
  await page.keyboard.press('End');
  await page.keyboard.press('Enter');
  assert.equal(await page.inputValue('#ComboBox1'), '[全銘柄]');
  assert.equal(await page.inputValue('#CSpinEdit2'), '9999');
  await page.click('#Button6');
  await answer(page);
  await answer(page);
  expected = native(expected, 'set-shares', 'all', '9999');
  sameBytes(await fileOf(page), expected, 'set-shares all');

  // The second row's loan (slot 1), by a double click.
  await page.dblclick('#ListView1 tbody tr:nth-child(2)');
  assert.equal((await answer(page)).text, '借金免除を実行します。');
  await answer(page);
  expected = native(expected, 'remove-loan', '2');
  sameBytes(await fileOf(page), expected, 'remove-loan 2');
  assert.equal(await page.locator('#ListView1 tbody tr').count(), 2);

  // Ctrl+Z four times, each asked, takes every change back.
  for (let i = 0; i < 4; ++i) {
    await page.focus('#Button1');
    await page.keyboard.press('Control+z');
    assert.equal((await answer(page)).text, '直前の変更を元に戻します。');
    assert.equal((await answer(page)).text, '変更を元に戻しました。');
  }
  sameBytes(await fileOf(page), original, 'after four undos');
  assert.equal(await page.isDisabled('#Button8'), true);
  assert.equal(await page.inputValue('#CSpinEdit1'), '123456');
  assert.equal(await page.locator('#ListView1 tbody tr').count(), 3);
  await context.close();
});

test('a save the game changed in between is refused and read again', async () => {
  const { context, page } = await open();
  await putSave(page, makeSave());
  await choose(page);
  const gameSaved = makeSave({ funds: 5 });
  await page.fill('#CSpinEdit1', '77');
  await page.click('#Button4');
  await putSave(page, gameSaved); // while the question waits
  await answer(page);
  assert.deepEqual(await answer(page), {
    text: 'セーブデータが読み込み後に他のプログラムによって変更されていました。読み込み直しました。', style: 16 });
  sameBytes(await fileOf(page), gameSaved, 'nothing written');
  assert.equal(await page.inputValue('#CSpinEdit1'), '5');
  // Cancel writes nothing either.
  await page.click('#Button4');
  await answer(page, 'cancel');
  sameBytes(await fileOf(page), gameSaved, 'after cancel');
  await context.close();
});

test('English from the catalogue, and the switch on the page', async () => {
  const { context, page } = await open('en-US');
  assert.equal(await page.textContent('#Button1'), 'Open');
  assert.equal(await page.textContent('#Label3'), 'Cash');
  assert.equal(await page.title(), 'Kazamidori 3 Editor');
  await page.click('#Button4');
  assert.deepEqual(await answer(page), { text: 'No save data is chosen.', style: 48 });
  await putSave(page, makeSave());
  await page.click('#Button1');
  await page.waitForFunction(() => document.getElementById('Label2').textContent.endsWith('テスト'));
  assert.equal(await page.textContent('#Label2'), '012-04-07: テスト');
  await page.selectOption('#kz3-lang', 'ja');
  assert.equal(await page.textContent('#Button1'), '選択');
  assert.equal(await page.textContent('#Label2'), '012年04月07日：テスト');
  assert.equal(await page.textContent('#ListView1 tbody tr td:nth-child(2)'), '013年02月01日');
  await context.close();
});

test('without the File System Access API the changed save is downloaded under its name', async () => {
  const { context, page } = await open('ja-JP', { hideApi: true });
  const original = makeSave();
  const chooser = page.waitForEvent('filechooser');
  await page.click('#Button1');
  await (await chooser).setFiles({ name: 'AV2.DAT', mimeType: 'application/octet-stream', buffer: Buffer.from(original) });
  await page.waitForFunction(() => document.getElementById('Label2').textContent.endsWith('テスト'));
  await page.click('#Button3');
  await page.click('#Button4');
  await answer(page);
  await answer(page);
  assert.equal(await page.isVisible('#kz3-download-note'), true);
  const downloaded = page.waitForEvent('download');
  await page.click('#kz3-download');
  const download = await downloaded;
  assert.equal(download.suggestedFilename(), 'AV2.DAT');
  sameBytes(new Uint8Array(readFileSync(await download.path())), native(original, 'set-cash', '2100000000'), 'download');
  // The copy from before the first change comes back as it was.
  const copied = page.waitForEvent('download');
  await page.click('#kz3-backup');
  sameBytes(new Uint8Array(readFileSync(await (await copied).path())), original, 'copy');
  await context.close();
});

test('a file that is no save is refused and selects nothing', async () => {
  const { context, page } = await open();
  await putSave(page, makeSave().slice(0, Layout.end - 1));
  await page.click('#Button1');
  assert.deepEqual(await answer(page), { text: 'セーブデータの読み込みに失敗しました。', style: 16 });
  await page.click('#Button4');
  assert.equal((await answer(page)).text, 'セーブデータが選択されていません。');
  assert.equal((await fileOf(page)).length, Layout.end - 1);
  await context.close();
});

test('the numeric field steps with the keys and reads as the desktop field', async () => {
  const { context, page } = await open();
  await page.fill('#CSpinEdit2', 'abc');
  await page.focus('#CSpinEdit2');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.inputValue('#CSpinEdit2'), '1');
  await page.fill('#CSpinEdit2', '007');
  await page.keyboard.press('Tab');
  assert.equal(await page.inputValue('#CSpinEdit2'), '007', 'an in-range text stays as typed');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'ListView1', 'the tab order is the form\'s');
  await page.fill('#CSpinEdit1', '2147483647');
  await page.focus('#CSpinEdit1');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.inputValue('#CSpinEdit1'), '2147483647');
  await context.close();
});

test('the folder works from file:// too: the module loads beside the page', async () => {
  const { context, page, errors } = await open('ja-JP', { hideApi: true, url: pathToFileURL(resolve(site, 'index.html')).href });
  const chooser = page.waitForEvent('filechooser');
  await page.click('#Button1');
  await (await chooser).setFiles({ name: 'AV3.DAT', mimeType: 'application/octet-stream', buffer: Buffer.from(makeSave()) });
  await page.waitForFunction(() => document.getElementById('Label2').textContent.endsWith('テスト'));
  assert.equal(await page.inputValue('#CSpinEdit1'), '123456');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a write the browser refuses is reported and changes nothing held', async () => {
  const { context, page } = await open();
  const original = makeSave();
  await putSave(page, original);
  // The same file, whose writable stream fails at its close (a full disk, a revoked permission).
  await page.evaluate(() => {
    const pick = window.showOpenFilePicker;
    window.showOpenFilePicker = async () => {
      const [handle] = await pick();
      return [{ name: handle.name, kind: 'file', getFile: () => handle.getFile(),
        createWritable: async (options) => {
          const w = await handle.createWritable(options);
          return { seek: (at) => w.seek(at), write: (b) => w.write(b), close: async () => { await w.abort(); throw new DOMException('full', 'QuotaExceededError'); }, abort: () => w.abort() };
        } }];
    };
  });
  await choose(page);
  await page.click('#Button3');
  await page.click('#Button4');
  await answer(page);
  assert.deepEqual(await answer(page), { text: 'ファイルの書き込みに失敗しました。', style: 16 });
  sameBytes(await fileOf(page), original, 'nothing written');
  assert.equal(await page.isDisabled('#Button8'), true, 'nothing to take back');
  await context.close();
});

test('終了 forgets the save and turns the form off', async () => {
  const { context, page } = await open('en-US');
  await putSave(page, makeSave());
  await choose(page);
  await page.click('#Button2');
  await page.waitForFunction(() => document.getElementById('Button1').disabled);
  assert.equal(await page.textContent('#kz3-drop'), 'The editor has ended. You may close this tab.');
  assert.equal(await page.evaluate(() => [...document.querySelectorAll('#TForm1 button, #TForm1 input')].every((e) => e.disabled)), true);
  await context.close();
});
