// From navigation to the form shown: the page against a bare static page with the same form (the
// page's own HTML and style with every script taken out), in the same headless Chromium, served
// alike from 127.0.0.1, loaded in alternated pairs; the median of first-contentful-paint.
//   node web/bench/startup.mjs build/web/web/site [PAIRS]
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';

import { chromium } from 'playwright-core';

const site = process.argv[2];
const pairs = Number(process.argv[3] || 40);
const page = readFileSync(join(site, 'index.html'), 'utf8');
const bare = page.replace(/<script[^>]*>[\s\S]*?<\/script>\n?/g, '');
const pages = { '/page': page, '/bare': bare, '/kz3web.js': readFileSync(join(site, 'kz3web.js'), 'utf8') };
const server = createServer((req, res) => {
  const type = req.url.endsWith('.js') ? 'text/javascript' : 'text/html; charset=utf-8';
  res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
  res.end(pages[req.url] || '');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const executablePath = process.env.KZ3_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const browser = await chromium.launch({ executablePath, args: ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
const context = await browser.newContext({ locale: 'ja-JP' });

async function fcp(path) {
  const tab = await context.newPage();
  await tab.goto(origin + path);
  const ms = await tab.evaluate(() => new Promise((resolve) => {
    const seen = () => performance.getEntriesByName('first-contentful-paint')[0];
    if (seen()) return resolve(seen().startTime);
    new PerformanceObserver(() => seen() && resolve(seen().startTime)).observe({ type: 'paint', buffered: true });
  }));
  await tab.close();
  return ms;
}

const times = { '/page': [], '/bare': [] };
for (let i = 0; i < 3; ++i) { await fcp('/page'); await fcp('/bare'); } // warm up
for (let i = 0; i < pairs; ++i) {
  const order = i % 2 ? ['/page', '/bare'] : ['/bare', '/page'];
  for (const path of order) times[path].push(await fcp(path));
}
const median = (a) => { const s = [...a].sort((x, y) => x - y); return (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2; };
const p = median(times['/page']);
const b = median(times['/bare']);
console.log(`pairs ${pairs}: page ${p.toFixed(1)} ms, bare ${b.toFixed(1)} ms, ratio ${(p / b).toFixed(3)}`);
console.log(`page: ${Buffer.byteLength(page)} bytes; bare: ${Buffer.byteLength(bare)} bytes`);
await browser.close();
server.close();
