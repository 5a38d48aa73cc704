// The core and the fields' rules through the page's module (kz3web.wasm) in Node.js. Expected
// bytes come from the file layout and the texts; the module is only ever asked, never copied.
// KZ3WEB_WASM names the module.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Layout, makeSave } from './fixture.mjs';
import { loadModule } from './module.mjs';

const wasmPath = process.env.KZ3WEB_WASM;
const Status = { Done: 0, Changed: 2, Failed: 3 };

async function loaded(save = makeSave()) {
  const m = await loadModule(wasmPath);
  m.stage(save);
  assert.equal(m.x.kz3_load(), 0);
  return m;
}

const le32 = (v) => { const b = new Uint8Array(4); new DataView(b.buffer).setInt32(0, v, true); return [...b]; };

// What a command must have done to the file: exactly `changes` (offset -> bytes) differ.
function expectFile(after, before, changes) {
  const want = before.slice();
  for (const [offset, bytes] of changes) want.set(bytes, offset);
  assert.equal(after.length, before.length, 'the length stays');
  for (let i = 0; i < want.length; ++i)
    if (after[i] !== want[i]) assert.fail(`byte ${i}: ${after[i]}, expected ${want[i]}`);
}

test('a load shows the date, the name, the cash and the listed loans', async () => {
  const m = await loaded();
  assert.equal(m.x.kz3_selected(), 1);
  assert.equal(m.out(m.x.kz3_header_date(m.utf8('%1年%2月%3日：'))), '012年04月07日：');
  assert.deepEqual([...m.bytesOut(m.x.kz3_name())], [0x83, 0x65, 0x83, 0x58, 0x83, 0x67]);
  assert.equal(m.x.kz3_funds(), 123456);
  assert.equal(m.x.kz3_loan_slots(), 0b00111);
  assert.equal(m.out(m.x.kz3_loan_due(0, m.utf8('%1-%2-%3'))), '013-02-01');
  // A translation may put them in another order; each keeps its width.
  assert.equal(m.out(m.x.kz3_loan_due(2, m.utf8('%3/%2/%1'))), '05/06/015');
  const amounts = [[0, '     12,345,670'], [1, '            500'], [2, '  9,999,999,990']];
  for (const [slot, text] of amounts) assert.equal(m.out(m.x.kz3_loan_amount(slot)), text);
  assert.equal(m.out(m.x.kz3_loan_rate(1)), '  6');
});

test('a file shorter than the loan table is no save and selects nothing', async () => {
  const m = await loadModule(wasmPath);
  for (const size of [0, 100, Layout.end - 1]) {
    m.stage(makeSave().slice(0, size));
    assert.equal(m.x.kz3_load(), 2, `size ${size}`);
    assert.equal(m.x.kz3_selected(), 0);
  }
  m.stage(makeSave({ size: Layout.end }));
  assert.equal(m.x.kz3_load(), 0);
});

test('each command writes its blocks, with what lies between as the file holds it', async () => {
  const prices = Array.from({ length: 36 }, (_, s) => (s % 2 ? -1 : 1) * (300 + s));
  const base = makeSave({ prices });
  const holdings = Array.from({ length: 36 }, (_, s) => s * 3);
  const value = (h) => h.reduce((sum, c, s) => (sum + c * prices[s]) | 0, 0);
  const holdingsBytes = (h) => h.flatMap((c) => [c & 0xff, (c >> 8) & 0xff]);
  const cases = [
    { name: 'funds', begin: (x) => x.kz3_begin_funds(2100000000), span: [5044, 4],
      changes: [[Layout.funds, le32(2100000000)]] },
    { name: 'one stock, low 16 bits of the field', begin: (x) => x.kz3_begin_shares(2, 70000), span: [4688, 384],
      changes: (() => { const h = holdings.slice(); h[2] = 70000 - 65536; return [[Layout.holdings, holdingsBytes(h)], [Layout.stockValue, le32(value(h))]]; })() },
    { name: 'all stocks', begin: (x) => x.kz3_begin_shares(36, 9999), span: [4688, 384],
      changes: (() => { const h = holdings.map(() => 9999); return [[Layout.holdings, holdingsBytes(h)], [Layout.stockValue, le32(value(h))]]; })() },
    { name: 'loan in slot 1', begin: (x) => x.kz3_begin_loan(1), span: [4778, 1494],
      changes: [
        [Layout.loans, [...le32(1234567), 1, 2, 13, 0, ...le32(999999999), 5, 6, 15, 0, ...new Array(24).fill(0)]],
        [Layout.rates, [5, 0, 7, 0, 8, 0, 9, 0, 0, 0]],
        [Layout.debtTotal, le32(1234567 + 999999999)]] },
  ];
  for (const c of cases) {
    const m = await loaded(base);
    m.stage(base);
    assert.equal(c.begin(m.x), Status.Done, c.name);
    assert.equal(m.x.kz3_write_count(), 1, c.name);
    assert.deepEqual([m.x.kz3_written_offset(), m.x.kz3_written_size()], c.span, c.name);
    expectFile(m.staged(base.length), base, c.changes);
    assert.equal(m.x.kz3_can_undo(), 0, 'nothing is taken before the file has it');
    assert.equal(m.x.kz3_finish(1), Status.Done);
    assert.equal(m.x.kz3_can_undo(), 1);
  }
});

test('a save changed since the load is refused, outside the regions it is not', async () => {
  const base = makeSave();
  const m = await loaded(base);
  const gameSaved = base.slice();
  new DataView(gameSaved.buffer).setInt16(Layout.holdings + 10, 42, true);
  m.stage(gameSaved);
  assert.equal(m.x.kz3_begin_funds(5), Status.Changed);
  assert.equal(m.x.kz3_write_count(), 0);
  assert.equal(m.x.kz3_finish(1), Status.Failed, 'nothing is pending after a refusal');

  const outside = base.slice();
  outside[5000] ^= 0xff; // between the holdings and the funds, in no region
  m.stage(outside);
  assert.equal(m.x.kz3_begin_shares(0, 1), Status.Done);
  assert.equal(m.staged(outside.length)[5000], outside[5000], 'the byte comes back as the file held it');

  const shorter = base.slice(0, Layout.end - 1);
  m.stage(shorter);
  assert.equal(m.x.kz3_begin_funds(5), Status.Changed);
  assert.equal(m.x.kz3_write_count(), 0, 'a short file is never written');
});

test('undo puts back exactly what each command replaced, latest first', async () => {
  const base = makeSave();
  const m = await loaded(base);
  let file = base.slice();
  const step = (begin) => {
    m.stage(file);
    assert.equal(begin(), Status.Done);
    file = m.staged(file.length);
    assert.equal(m.x.kz3_finish(1), Status.Done);
  };
  step(() => m.x.kz3_begin_funds(1));
  step(() => m.x.kz3_begin_loan(0));
  assert.equal(m.x.kz3_last_kind(), 2);
  step(() => m.x.kz3_begin_undo());
  assert.equal(m.x.kz3_last_kind(), 0);
  assert.equal(m.x.kz3_loan_slots(), 0b00111);
  step(() => m.x.kz3_begin_undo());
  assert.equal(m.x.kz3_can_undo(), 0);
  expectFile(file, base, []);
  assert.equal(m.x.kz3_funds(), 123456);
});

test('a write the file did not take changes nothing held', async () => {
  const base = makeSave();
  const m = await loaded(base);
  m.stage(base);
  assert.equal(m.x.kz3_begin_funds(99), Status.Done);
  assert.equal(m.x.kz3_finish(0), Status.Failed);
  assert.equal(m.x.kz3_funds(), 123456);
  assert.equal(m.x.kz3_can_undo(), 0);
  m.stage(base);
  assert.equal(m.x.kz3_begin_funds(99), Status.Done, 'the next try checks against the old save');
});

test('a load forgets what could be taken back', async () => {
  const base = makeSave();
  const m = await loaded(base);
  m.stage(base);
  m.x.kz3_begin_funds(1);
  m.x.kz3_finish(1);
  m.stage(base);
  assert.equal(m.x.kz3_load(), 0);
  assert.equal(m.x.kz3_can_undo(), 0);
  m.stage(base.slice(0, 10));
  assert.equal(m.x.kz3_load(), 2);
  assert.equal(m.x.kz3_begin_undo(), Status.Failed);
});

test('the numeric field reads, clamps and steps as the desktop field', async () => {
  const m = await loadModule(wasmPath);
  const [min, max] = [0, 32767];
  // text, value read (rule 1), whether the text is replaced by MinValue
  const reads = [['12', 12, 0], ['  12', 12, 0], ['+5', 5, 0], ['-0', 0, 0], ['007', 7, 0],
    ['-2147483648', -2147483648, 0], ['2147483647', 2147483647, 0], ['2147483648', 0, 1],
    ['12 ', 0, 1], ['', 0, 1], ['-', 0, 1], ['１２', 0, 1], ['0x10', 0, 1], ['1.5', 0, 1],
    ['99999999999999999999', 0, 1]];
  for (const [t, v, replaced] of reads) {
    assert.equal(m.x.kz3_field_value(m.units(t), min), v, JSON.stringify(t));
    assert.equal(m.x.kz3_field_replaced(), replaced, JSON.stringify(t));
  }
  // leaving: text, whether it is set, to what
  const leaves = [['40000', 1, 32767], ['-3', 1, 0], ['007', 0, 7], ['abc', 1, 0], ['32767', 0, 32767]];
  for (const [t, set, v] of leaves) {
    assert.equal(m.x.kz3_field_leave(m.units(t), min, max), set, t);
    if (set) assert.equal(m.x.kz3_field_result(), v, t);
  }
  assert.equal(m.x.kz3_field_clamp(-5, min, max), 0);
  assert.equal(m.x.kz3_field_clamp(2147483647, min, max), 32767);
  // steps: text, steps, result
  const steps = [['5', 1, 6], ['0', -1, 0], ['32767', 1, 32767], ['abc', 1, 1], ['40000', -1, 32767]];
  for (const [t, s, v] of steps) assert.equal(m.x.kz3_field_step(m.units(t), s, 1, min, max), v, t);
  assert.equal(m.x.kz3_field_step(m.units('2147483647'), 1, 1, 0, 2147483647), 2147483647, 'no overflow at the top');
  assert.equal(m.x.kz3_field_step(m.units('2147483647'), 1000000, 2147483647, 0, 2147483647), 2147483647);
  assert.deepEqual([m.x.kz3_field_bound(1, 1), m.x.kz3_field_bound(2, 1), m.x.kz3_field_bound(1, 0)], [2147483647, 32767, 0]);
  assert.deepEqual([m.x.kz3_funds_preset(), m.x.kz3_shares_preset()], [2100000000, 9999]);
});

test('the stock selector takes typed text that is exactly an entry', async () => {
  const m = await loaded();
  const cases = [['四菱商事', 0], ['小林組', 2], ['ＡＤＫ', 18], ['日木石油', 35], ['[全銘柄]', 36],
    ['ADK', -1], ['ａｄｋ', -1], ['四菱', -1], ['小林組 ', -1], ['', -1]];
  for (const [t, i] of cases) assert.equal(m.x.kz3_stock_typed(m.utf8(t)), i, t);
  assert.equal(m.x.kz3_shown_shares(36), 9999);
  assert.equal(m.x.kz3_shown_shares(4), 12);
  assert.equal(m.x.kz3_shown_shares(-1), -1, 'typed text naming no stock keeps the field');
});
