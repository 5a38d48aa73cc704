// The web page's window: what a player sees and does, over the module (kz3web.wasm), which
// decides everything about the save and the fields. The handlers follow Unit1's step by step;
// the module's exports are named for what they do (src/web/WebEditor.cpp).
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const catalogue = JSON.parse($('kz3-catalogue').textContent);
  const utf8 = new TextEncoder();
  const fromUtf8 = new TextDecoder();
  const fromCp932 = new TextDecoder('shift_jis');

  // The page's language: the player's choice on the page, else the browser's first language.
  // Japanese for "ja…", English for any other, as the desktop reads its locale.
  const stored = (() => { try { return localStorage.getItem('kz3-language'); } catch { return null; } })();
  let language = stored === 'ja' || stored === 'en' ? stored
    : /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '') ? 'ja' : 'en';

  const tr = (context, source) =>
    language === 'en' ? ((catalogue.en[context] || {})[source] ?? source) : source;
  const text = (name) => tr('Texts', catalogue.texts[name]);
  const web = (name) => tr('Web', catalogue.web[name]);
  // Numbered placeholders, each replaced by its argument, as Placeholders.h's Fill does. The page
  // fills its few such texts itself (each has the one value it is given) rather than hand each
  // to the module and back.
  const fill = (format, ...args) => format.replace(/%([1-9])/g, (m, n) => args[n - 1] ?? m);

  const form = $('TForm1');
  const title = () => tr('TForm1', form.dataset.tr);
  let captionName = '';

  function showCaption() {
    const caption = captionName ? title() + ' - ' + captionName : title();
    $('kz3-caption').textContent = caption;
    document.title = caption;
    form.setAttribute('aria-label', caption);
  }

  function applyLanguage() {
    document.documentElement.lang = language;
    for (const el of form.querySelectorAll('[data-tr]')) el.textContent = tr('TForm1', el.dataset.tr);
    for (const el of document.querySelectorAll('[data-web]')) el.textContent = web(el.dataset.web);
    $('kz3-box-ok').textContent = web('Ok');
    $('kz3-box-cancel').textContent = web('Cancel');
    $('kz3-lang').value = language;
    showCaption();
  }

  // A screen reader names each field after the label beside it, as Unit1 sets them.
  const buddies = { Label3: 'CSpinEdit1', Label4: 'ComboBox1', Label5: 'CSpinEdit2', Label6: 'ListView1' };
  for (const [label, field] of Object.entries(buddies)) {
    $(label).htmlFor = field;
    $(field).setAttribute('aria-labelledby', label);
  }
  applyLanguage();
  performance.mark('kz3-form-shown');

  // The module

  let wasm = null;
  // The module's bytes come in kz3web.js, run after the form is shown.
  const parsed = new Promise((resolve) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', resolve, { once: true });
    else resolve();
  });
  const ready = parsed.then(async () => {
    if (typeof WebAssembly !== 'object') throw new Error('no WebAssembly');
    const base64 = self.kz3WebAssembly;
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const module = await WebAssembly.compile(bytes);
    // WASI's C library names a few calls it never makes here (no file, no console): each
    // answers "not supported".
    const imports = {};
    for (const i of WebAssembly.Module.imports(module))
      (imports[i.module] ??= {})[i.name] = i.name === 'proc_exit'
        ? (code) => { throw new Error('kz3web ended: ' + code); } : () => 52;
    const instance = await WebAssembly.instantiate(module, imports);
    instance.exports._initialize();
    wasm = instance.exports;
    // For those who wait for the page to be usable (the tests, the start-up bench).
    document.documentElement.dataset.ready = '';
    performance.mark('kz3-ready');
  });
  ready.catch(() => {
    const p = $('kz3-drop');
    p.dataset.web = 'NoWebAssembly';
    p.textContent = web(p.dataset.web);
  });

  const memory = () => new Uint8Array(wasm.memory.buffer);
  function putUtf8(s) {
    const bytes = utf8.encode(s);
    memory().set(bytes, wasm.kz3_input(bytes.length));
    return bytes.length;
  }
  function putUnits(s) {
    const at = wasm.kz3_input(s.length * 2);
    const view = new DataView(wasm.memory.buffer);
    for (let i = 0; i < s.length; ++i) view.setUint16(at + 2 * i, s.charCodeAt(i), true);
    return s.length;
  }
  const output = (at) => memory().slice(at, at + wasm.kz3_output_size());
  const outText = (at) => fromUtf8.decode(output(at));

  // Message boxes: the desktop's four kinds, one at a time, each answered OK or Cancel.
  const Box = { Error: 16, Warning: 48, Question: 33, Information: 64 };
  const icons = { 16: '×', 48: '!', 33: '?', 64: 'i' };
  let boxes = Promise.resolve();
  function messageBox(message, style) {
    const shown = boxes.then(() => new Promise((resolve) => {
      const box = $('kz3-box');
      $('kz3-box-title').textContent = title();
      $('kz3-box-text').textContent = message;
      $('kz3-box-icon').textContent = icons[style] || '';
      box.dataset.style = String(style);
      box.setAttribute('role', style === Box.Question || style === Box.Error || style === Box.Warning ? 'alertdialog' : 'dialog');
      $('kz3-box-cancel').hidden = style !== Box.Question;
      box.returnValue = '';
      box.addEventListener('close', () => resolve(box.returnValue === 'ok'), { once: true });
      box.showModal();
      $('kz3-box-ok').focus();
    }));
    boxes = shown.then(() => undefined);
    return shown;
  }
  const say = (message, style) => messageBox(message, style);
  const ask = (message) => messageBox(message, Box.Question);
  const warnNoSave = () => say(text('NoSave'), Box.Warning);

  // The numeric fields (SpinEdit.h's five rules, applied by the module).
  class SpinEdit {
    constructor(input) {
      this.el = input;
      this.min = Number(input.dataset.min);
      this.max = Number(input.dataset.max);
      this.increment = 1;
      input.addEventListener('keydown', (e) => {
        const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[e.key];
        if (steps === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
        e.preventDefault();
        this.step(steps);
      });
      input.addEventListener('blur', () => this.leave());
      input.addEventListener('input', () => this.showNow());
      input.addEventListener('wheel', (e) => {
        if (document.activeElement !== input || e.deltaY === 0) return;
        e.preventDefault();
        this.step(e.deltaY < 0 ? 1 : -1);
      }, { passive: false });
      for (const button of input.parentElement.querySelectorAll('button[data-step]')) {
        let timer = 0;
        const stop = () => { clearTimeout(timer); timer = 0; };
        button.addEventListener('pointerdown', (e) => {
          e.preventDefault();
          input.focus();
          const steps = Number(button.dataset.step);
          this.step(steps);
          const repeat = (delay) => { timer = setTimeout(() => { this.step(steps); repeat(50); }, delay); };
          repeat(400);
        });
        for (const end of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(end, stop);
      }
    }
    setText(s) { this.el.value = s; this.showNow(); }
    showNow() {
      if (wasm) this.el.setAttribute('aria-valuenow', String(wasm.kz3_field_value(putUnits(this.el.value), this.min)));
    }
    value() {
      const v = wasm.kz3_field_value(putUnits(this.el.value), this.min);
      if (wasm.kz3_field_replaced()) this.setText(String(this.min));
      return v;
    }
    setValue(v) { this.setText(String(wasm.kz3_field_clamp(v, this.min, this.max))); }
    step(steps) {
      if (!wasm) return;
      this.setText(String(wasm.kz3_field_step(putUnits(this.el.value), steps, this.increment, this.min, this.max)));
      this.el.select();
    }
    leave() {
      if (wasm && wasm.kz3_field_leave(putUnits(this.el.value), this.min, this.max))
        this.setText(String(wasm.kz3_field_result()));
    }
  }

  // The stock selector: an editable drop-down list whose change event fires on a pick and on
  // typing, never on a choice made from code.
  class ComboBox {
    constructor(input) {
      this.el = input;
      this.list = $(input.id + '-list');
      this.options = [...this.list.children];
      this.index = -1;
      this.onChange = () => {};
      input.addEventListener('input', () => {
        this.index = wasm ? wasm.kz3_stock_typed(putUtf8(input.value)) : -1;
        this.mark();
        this.onChange();
      });
      input.addEventListener('keydown', (e) => {
        if (e.key === 'ArrowDown' && e.altKey) { e.preventDefault(); this.open(!this.isOpen()); return; }
        const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 };
        if (e.key === 'Escape' && this.isOpen()) { e.preventDefault(); this.open(false); return; }
        if (e.key === 'Enter' && this.isOpen()) { e.preventDefault(); this.open(false); return; }
        if (!(e.key in moves) && e.key !== 'Home' && e.key !== 'End') return;
        if ((e.key === 'Home' || e.key === 'End') && !this.isOpen()) return;
        e.preventDefault();
        const last = this.options.length - 1;
        let to = e.key === 'Home' ? 0 : e.key === 'End' ? last
          : Math.min(last, Math.max(0, (this.index < 0 ? -1 : this.index) + moves[e.key]));
        if (this.index < 0 && moves[e.key] < 0) to = 0;
        this.pick(to);
      });
      input.addEventListener('wheel', (e) => {
        if (document.activeElement !== input || e.deltaY === 0) return;
        e.preventDefault();
        this.pick(Math.min(this.options.length - 1, Math.max(0, this.index + (e.deltaY > 0 ? 1 : -1))));
      }, { passive: false });
      input.addEventListener('blur', () => this.open(false));
      input.nextElementSibling.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        input.focus();
        this.open(!this.isOpen());
      });
      this.list.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        const i = this.options.indexOf(e.target.closest('li'));
        if (i >= 0) { this.pick(i); this.open(false); }
      });
    }
    isOpen() { return !this.list.hidden; }
    open(on) {
      this.list.hidden = !on;
      this.el.setAttribute('aria-expanded', String(on));
      if (on && this.index >= 0) this.options[this.index].scrollIntoView({ block: 'nearest' });
    }
    mark() {
      this.options.forEach((o, i) => o.setAttribute('aria-selected', String(i === this.index)));
      if (this.index >= 0) this.el.setAttribute('aria-activedescendant', this.options[this.index].id);
      else this.el.removeAttribute('aria-activedescendant');
    }
    // A pick by the player: the change event fires when the index moves.
    pick(i) {
      const moved = i !== this.index;
      this.setItemIndex(i);
      if (this.isOpen()) this.options[i].scrollIntoView({ block: 'nearest' });
      if (moved) this.onChange();
    }
    // From code: no change event.
    setItemIndex(i) {
      this.index = i;
      this.el.value = i >= 0 ? this.options[i].textContent : '';
      this.mark();
    }
  }

  // The loan list: rows found by their hidden key column, whole-row single selection, kept
  // visible without the focus; a double click runs the removal.
  class ListView {
    constructor(el) {
      this.el = el;
      this.body = el.tBodies[0];
      this.selected = -1;
      this.onDblClick = () => {};
      const widths = [0, 97, 53, 111];
      el.querySelectorAll('th').forEach((th, i) => { th.style.width = widths[i] + 'px'; });
      this.body.addEventListener('click', (e) => {
        const row = e.target.closest('tr');
        if (row) this.select([...this.body.rows].indexOf(row));
      });
      this.body.addEventListener('dblclick', (e) => { if (e.target.closest('tr')) this.onDblClick(); });
      el.addEventListener('keydown', (e) => {
        const last = this.body.rows.length - 1;
        if (last < 0) return;
        const to = { ArrowDown: this.selected + 1, ArrowUp: Math.max(0, this.selected - 1), Home: 0, End: last }[e.key];
        if (to === undefined) return;
        e.preventDefault();
        this.select(Math.min(last, Math.max(0, to)));
      });
    }
    clear() { this.body.replaceChildren(); this.select(-1); }
    addRow(caption, cells) {
      const row = this.body.insertRow();
      row.id = 'ListView1-row' + this.body.rows.length;
      row.setAttribute('role', 'row');
      row.setAttribute('aria-selected', 'false');
      for (const c of [caption, ...cells]) row.insertCell().textContent = c;
    }
    select(i) {
      this.selected = i;
      [...this.body.rows].forEach((r, k) => r.setAttribute('aria-selected', String(k === i)));
      if (i >= 0) { this.el.setAttribute('aria-activedescendant', this.body.rows[i].id); this.body.rows[i].scrollIntoView({ block: 'nearest' }); }
      else this.el.removeAttribute('aria-activedescendant');
    }
    caption(i) { return this.body.rows[i].cells[0].textContent; }
  }

  const CSpinEdit1 = new SpinEdit($('CSpinEdit1'));
  const CSpinEdit2 = new SpinEdit($('CSpinEdit2'));
  const ComboBox1 = new ComboBox($('ComboBox1'));
  const ListView1 = new ListView($('ListView1'));
  const Button8 = $('Button8');

  // The chosen save: its name and its file. With a handle (File System Access) each command
  // reads the file afresh and writes its span in place; without, the page holds the bytes and
  // offers the changed save as a download.
  let save = null;
  let loanListGeneration = 0;
  const Status = { Done: 0, CloseFailed: 1, Changed: 2, Failed: 3, PartlyWritten: 4 };
  const written = (s) => s === Status.Done || s === Status.CloseFailed;
  const selected = () => wasm !== null && wasm.kz3_selected() === 1;

  // Reads the save afresh into the module: the open of OpenSaveFile, with its message.
  async function openSaveFile() {
    let bytes = null;
    try {
      if (save.handle) {
        if (save.handle.requestPermission &&
            (await save.handle.requestPermission({ mode: 'readwrite' })) !== 'granted')
          throw new Error('no permission to write');
        bytes = new Uint8Array(await (await save.handle.getFile()).arrayBuffer());
      } else {
        bytes = save.bytes.slice();
      }
    } catch {
      await say(text('OpenFailed'), Box.Error);
      return null;
    }
    memory().set(bytes, wasm.kz3_stage(bytes.length));
    return bytes;
  }

  // Writes the span the module wrote at its offset; true when the file took it. Chromium writes
  // into a copy beside the save and moves it over the save at close, so a write that fails
  // before the close leaves the save as it was.
  async function store(offset, span) {
    if (!save.handle) {
      save.bytes.set(span, offset);
      offerDownload();
      return true;
    }
    let stream = null;
    try {
      stream = await save.handle.createWritable({ keepExistingData: true });
      await stream.seek(offset);
      await stream.write(span);
      await stream.close();
      return true;
    } catch {
      if (stream) try { await stream.abort(); } catch { /* already gone */ }
      return false;
    }
  }

  // A copy of each save before its first change, in the browser's own storage.
  function database() {
    return new Promise((resolve, reject) => {
      const open = indexedDB.open('kz3editor', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('copies', { autoIncrement: true });
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
  }
  async function keepCopy(name, bytes) {
    const db = await database();
    await new Promise((resolve, reject) => {
      const t = db.transaction('copies', 'readwrite');
      t.objectStore('copies').add({ name, time: Date.now(), bytes });
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
    offerLink($('kz3-backup'), 'copy', name, bytes, 'DownloadCopy');
  }

  function offerLink(a, what, name, bytes, textName) {
    if (a.href.startsWith('blob:')) URL.revokeObjectURL(a.href);
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    a.dataset.name = name;
    a.dataset.text = textName;
    a.textContent = fill(web(textName), name);
    a.hidden = false;
    a.dataset.what = what;
  }
  function offerDownload() {
    $('kz3-download-note').hidden = false;
    offerLink($('kz3-download'), 'save', save.name, save.bytes, 'DownloadChanged');
  }

  // A command's write: the module checks the staged file and writes its change into it; the
  // page puts that span into the file; the module takes it only once the file has it.
  async function run(begin, before) {
    let status = begin();
    if (!written(status)) return status;
    if (wasm.kz3_write_count() !== 1) return wasm.kz3_finish(0);
    const offset = wasm.kz3_written_offset();
    const span = memory().slice(wasm.kz3_staged() + offset, wasm.kz3_staged() + offset + wasm.kz3_written_size());
    let stored = true;
    if (!save.copied) {
      // The save is written only once its copy is whole.
      try { await keepCopy(save.name, before); save.copied = true; } catch { stored = false; }
    }
    if (stored) stored = await store(offset, span);
    return wasm.kz3_finish(stored ? 1 : 0);
  }

  function showUndoState() { Button8.disabled = !(wasm && wasm.kz3_can_undo()); }

  function showShareCount() {
    const count = wasm.kz3_shown_shares(ComboBox1.index);
    if (count >= 0) CSpinEdit2.setValue(count);
  }

  let headerShown = false;
  function showHeader() {
    const date = outText(wasm.kz3_header_date(putUtf8(text('HeaderDate'))));
    $('Label2').textContent = date + fromCp932.decode(output(wasm.kz3_name()));
    headerShown = true;
  }

  function fillLoanList() {
    ++loanListGeneration;
    ListView1.clear();
    const slots = wasm.kz3_loan_slots();
    for (let slot = 0; slots >> slot; ++slot) {
      if (!(slots & (1 << slot))) continue;
      const due = outText(wasm.kz3_loan_due(slot, putUtf8(text('DueDate'))));
      ListView1.addRow(String(slot), [due, outText(wasm.kz3_loan_rate(slot)), outText(wasm.kz3_loan_amount(slot))]);
    }
  }

  async function loadSaveData() {
    const bytes = await openSaveFile();
    if (!bytes) {
      // A failed open leaves no save selected; the display keeps what it had.
      wasm.kz3_stage(0);
      wasm.kz3_load();
      showUndoState();
      return;
    }
    const loaded = wasm.kz3_load();
    showUndoState();
    if (loaded !== 0) {
      await say(text('ReadFailed'), Box.Error);
      return;
    }
    showHeader();
    CSpinEdit1.setValue(wasm.kz3_funds());
    if (ComboBox1.index < 0) CSpinEdit2.setValue(0);
    else showShareCount();
    fillLoanList();
  }

  async function chooseSave(chosen) {
    save = chosen;
    captionName = chosen.name;
    showCaption();
    $('kz3-download').hidden = true;
    $('kz3-download-note').hidden = true;
    await loadSaveData();
  }

  // The open dialog: the File System Access picker where the browser has one, else a file input.
  function dialogTypes() {
    const dialog = $('OpenDialog1');
    const parts = tr('TForm1', dialog.dataset.filter).split('|');
    return [{ description: parts[0], accept: { 'application/octet-stream': ['.DAT', '.dat'] } }];
  }
  async function Button1Click() {
    if (typeof window.showOpenFilePicker === 'function') {
      let handles;
      try {
        handles = await window.showOpenFilePicker({ id: 'kz3-saves', types: dialogTypes(), excludeAcceptAllOption: false });
      } catch (e) {
        if (e && e.name === 'AbortError') return;
        await say(fill(text('DialogFailed'), String((e && e.message) || e)), Box.Error);
        return;
      }
      await chooseSave({ name: handles[0].name, handle: handles[0], copied: false });
      return;
    }
    const input = $('kz3-file');
    input.accept = '.DAT,.dat';
    input.value = '';
    input.click();
  }
  $('kz3-file').addEventListener('change', async (e) => {
    const file = e.target.files && e.target.files[0];
    if (file) await chooseBytes(file);
  });
  async function chooseBytes(file) {
    let bytes;
    try { bytes = new Uint8Array(await file.arrayBuffer()); } catch { await say(text('OpenFailed'), Box.Error); return; }
    await chooseSave({ name: file.name, bytes, copied: false });
  }

  async function Button2Click() {
    // The window's close: the save is forgotten and nothing can reach it any more.
    if (wasm) { wasm.kz3_stage(0); wasm.kz3_load(); }
    save = null;
    for (const el of form.querySelectorAll('button, input')) el.disabled = true;
    ListView1.el.tabIndex = -1;
    const p = $('kz3-drop');
    p.dataset.web = 'Ended';
    p.textContent = web(p.dataset.web);
    window.close();
  }

  function Button3Click() { if (selected()) CSpinEdit1.setValue(wasm.kz3_funds_preset()); }
  function Button5Click() { if (selected()) CSpinEdit2.setValue(wasm.kz3_shares_preset()); }
  function ChangeKabu() { if (selected()) showShareCount(); }

  async function report(status, done) {
    showUndoState();
    switch (status) {
      case Status.Done: await say(done, Box.Information); break;
      case Status.CloseFailed: await say(text('CloseFailed'), Box.Warning); break;
      case Status.Failed: await say(text('WriteFailed'), Box.Error); break;
      case Status.PartlyWritten: await say(text('WriteFailedPartly'), Box.Error); break;
      case Status.Changed:
        await say(text('ChangedOutside'), Box.Error);
        if (save && selected()) await loadSaveData();
        break;
    }
  }

  // The funds and the share command begin alike: the no-save guard, the question, the open.
  async function confirmAndOpen(question) {
    if (!selected()) { await warnNoSave(); return null; }
    if (!(await ask(question))) return null;
    if (!selected()) { await warnNoSave(); return null; }
    return openSaveFile();
  }

  async function Button4Click() {
    const before = await confirmAndOpen(text('FundsAsk'));
    if (!before) return;
    await report(await run(() => wasm.kz3_begin_funds(CSpinEdit1.value()), before), text('FundsDone'));
  }

  async function Button6Click() {
    const before = await confirmAndOpen(text('SharesAsk'));
    if (!before) return;
    const index = ComboBox1.index;
    if (index < 0) { await say(text('NoStock'), Box.Warning); return; }
    await report(await run(() => wasm.kz3_begin_shares(index, CSpinEdit2.value()), before), text('SharesDone'));
  }

  async function Button7Click() {
    if (!selected()) { await warnNoSave(); return; }
    const row = ListView1.selected;
    if (row < 0) { await say(text('NoLoan'), Box.Warning); return; }
    // The row's hidden key is the slot the module listed it under.
    const slot = Number(ListView1.caption(row));
    const generation = loanListGeneration;
    if (!(await ask(text('LoanAsk')))) return;
    // The list was rebuilt while the box waited: the slot may name another loan now.
    if (generation !== loanListGeneration) { await say(text('LoanListChanged'), Box.Warning); return; }
    if (!selected()) { await warnNoSave(); return; }
    const before = await openSaveFile();
    if (!before) return;
    const status = await run(() => wasm.kz3_begin_loan(slot), before);
    if (written(status)) fillLoanList();
    await report(status, text('LoanDone'));
  }

  async function Button8Click() {
    if (!selected()) { await warnNoSave(); return; }
    if (!wasm.kz3_can_undo()) return;
    const generation = wasm.kz3_history_generation();
    if (!(await ask(text('UndoAsk')))) return;
    if (generation !== wasm.kz3_history_generation()) { await say(text('HistoryChanged'), Box.Warning); return; }
    if (!selected()) { await warnNoSave(); return; }
    const before = await openSaveFile();
    if (!before) return;
    const kind = wasm.kz3_last_kind();
    const status = await run(() => wasm.kz3_begin_undo(), before);
    if (written(status)) {
      if (kind === 0) CSpinEdit1.setValue(wasm.kz3_funds());
      else if (kind === 1) showShareCount();
      else fillLoanList();
    }
    await report(status, text('UndoDone'));
  }

  // The form's connections.
  const handlers = { Button1Click, Button2Click, Button3Click, Button4Click, Button5Click, Button6Click, Button7Click, Button8Click };
  let busy = Promise.resolve();
  const later = (handler) => () => { busy = busy.then(() => ready).then(handler).catch((e) => console.error(e)); };
  for (const [name, handler] of Object.entries(handlers))
    $(name.replace('Click', '')).addEventListener('click', later(handler));
  ComboBox1.onChange = () => { if (wasm) ChangeKabu(); };
  ListView1.onDblClick = later(Button7Click);

  // Ctrl+Z is 元に戻す, except in a text field, which takes back its own typing.
  document.addEventListener('keydown', (e) => {
    if (!(e.ctrlKey || e.metaKey) || e.altKey || e.shiftKey || e.key.toLowerCase() !== 'z') return;
    if (e.target instanceof HTMLInputElement || $('kz3-box').open) return;
    e.preventDefault();
    if (!Button8.disabled) Button8.click();
  });

  // A save dropped on the page is taken as one chosen in the dialog.
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('kz3-dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('kz3-dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('kz3-dragging');
    const item = e.dataTransfer.items && e.dataTransfer.items[0];
    const file = e.dataTransfer.files && e.dataTransfer.files[0];
    const handle = item && item.kind === 'file' && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
    later(async () => {
      const h = handle ? await handle : null;
      if (h && h.kind === 'file') await chooseSave({ name: h.name, handle: h, copied: false });
      else if (file) await chooseBytes(file);
    })();
  });

  $('kz3-lang').addEventListener('change', (e) => {
    language = e.target.value;
    try { localStorage.setItem('kz3-language', language); } catch { /* storage off */ }
    applyLanguage();
    for (const a of [$('kz3-download'), $('kz3-backup')])
      if (!a.hidden) a.textContent = fill(web(a.dataset.text), a.dataset.name);
    if (wasm && selected()) { if (headerShown) showHeader(); fillLoanList(); }
  });

  ComboBox1.setItemIndex(0);
  $('Button1').focus();
})();
