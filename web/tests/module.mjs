// The page's module in Node.js, with the same "not supported" answers to WASI's calls.
import { readFileSync } from 'node:fs';

export async function loadModule(path) {
  const module = await WebAssembly.compile(readFileSync(path));
  const imports = {};
  for (const i of WebAssembly.Module.imports(module))
    (imports[i.module] ??= {})[i.name] = () => 52;
  const { exports } = await WebAssembly.instantiate(module, imports);
  exports._initialize();
  const mem = () => new Uint8Array(exports.memory.buffer);
  return {
    x: exports,
    stage(bytes) { mem().set(bytes, exports.kz3_stage(bytes.length)); },
    staged(size) { return mem().slice(exports.kz3_staged(), exports.kz3_staged() + size); },
    utf8(s) { const b = new TextEncoder().encode(s); mem().set(b, exports.kz3_input(b.length)); return b.length; },
    units(s) {
      const at = exports.kz3_input(s.length * 2);
      const v = new DataView(exports.memory.buffer);
      for (let i = 0; i < s.length; ++i) v.setUint16(at + 2 * i, s.charCodeAt(i), true);
      return s.length;
    },
    out(at) { return new TextDecoder().decode(mem().slice(at, at + exports.kz3_output_size())); },
    bytesOut(at) { return mem().slice(at, at + exports.kz3_output_size()); },
  };
}
