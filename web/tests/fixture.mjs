// Saves built in code from the file layout (docs/layout.md's offsets): no fixture is checked in.

export const Layout = {
  header: 6, stocks: 3752, holdings: 4688, rates: 4778, funds: 5044, stockValue: 5068,
  debtTotal: 6188, loans: 6232, end: 6272,
};

// A save of `size` bytes: every byte outside the fields a pattern of its offset, so that a write
// anywhere it should not go shows.
export function makeSave({ size = 6400, day = 7, month = 4, year = 12, name = [0x83, 0x65, 0x83, 0x58, 0x83, 0x67],
  funds = 123456, prices = null, holdings = null, loans = null, rates = null } = {}) {
  const b = new Uint8Array(size);
  for (let i = 0; i < size; ++i) b[i] = (i * 7 + 3) & 0xff;
  const v = new DataView(b.buffer);
  v.setInt16(Layout.header, day, true);
  v.setInt16(Layout.header + 2, month, true);
  v.setInt16(Layout.header + 4, year, true);
  for (let i = 0; i < 28; ++i) b[Layout.header + 26 + i] = i < name.length ? name[i] : 0;
  for (let s = 0; s < 36; ++s) {
    v.setInt16(Layout.stocks + 26 * s, prices ? prices[s] : 100 + s, true);
    v.setInt16(Layout.holdings + 2 * s, holdings ? holdings[s] : s * 3, true);
  }
  const L = loans || [
    { amount: 1234567, day: 1, month: 2, year: 13 },
    { amount: 50, day: 3, month: 4, year: 14 },
    { amount: 999999999, day: 5, month: 6, year: 15 },
    { amount: 0, day: 0, month: 0, year: 0 },
    { amount: 0, day: 0, month: 0, year: 0 },
  ];
  L.forEach((l, k) => {
    v.setInt32(Layout.loans + 8 * k, l.amount, true);
    v.setInt8(Layout.loans + 8 * k + 4, l.day);
    v.setInt8(Layout.loans + 8 * k + 5, l.month);
    v.setInt16(Layout.loans + 8 * k + 6, l.year, true);
    v.setInt16(Layout.rates + 2 * k, rates ? rates[k] : 5 + k, true);
  });
  v.setInt32(Layout.funds, funds, true);
  v.setInt32(Layout.stockValue, 777, true);
  v.setInt32(Layout.debtTotal, 888, true);
  return b;
}
