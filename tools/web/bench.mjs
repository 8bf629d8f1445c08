// Frame time of the browser build in headless Chromium on a phone's
// viewport: the time the game's frame takes inside each animation frame
// (update and Canvas 2D drawing), and the interval between frames.
//
//   node tools/web/bench.mjs [seconds]      (after tools/web.sh)
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startServer } from './serve.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const require = createRequire(join(root, 'build/web-tools/x.js'));
const { chromium } = require('playwright-core');
const seconds = Number(process.argv[2] || 10);
const chromiumPath = (process.env.PATH || '').split(':').map((d) => join(d, 'chromium')).find((p) => existsSync(p));

const server = await startServer(join(root, 'build/web'), '127.0.0.1', 0);
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: chromiumPath, args });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
  hasTouch: true, isMobile: true });

function stats(list) {
  const s = [...list].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { frames: s.length, median: at(0.5).toFixed(2), p95: at(0.95).toFixed(2) };
}

for (const [name, query] of [['title', ''], ['stage 1', '?stage=1']]) {
  const page = await context.newPage();
  // Times every animation-frame callback: the game's whole frame runs in one.
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__frames = { work: [], gaps: [], last: 0 };
    window.requestAnimationFrame = (cb) => raf((t) => {
      const f = window.__frames;
      if (f.last) f.gaps.push(t - f.last);
      f.last = t;
      const start = performance.now();
      cb(t);
      f.work.push(performance.now() - start);
    });
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await page.waitForFunction(() => window.paddlenova && window.paddlenova.ready(), null, { timeout: 120000 });
  await page.waitForTimeout(3000);
  await page.evaluate(() => {
    window.__frames.work = [];
    window.__frames.gaps = [];
    window.__frames.from = { ...Module.paddlenovaStats };
  });
  await page.waitForTimeout(seconds * 1000);
  const f = await page.evaluate(() => window.__frames);
  const stats0 = f.from, stats1 = await page.evaluate(() => ({ ...Module.paddlenovaStats }));
  const per = (k) => ((stats1[k] - stats0[k]) / Math.max(1, f.work.length)).toFixed(1);
  const w = stats(f.work), g = stats(f.gaps);
  console.log(`${name}: ${w.frames} frames, frame work median ${w.median} ms (p95 ${w.p95}), ` +
    `between frames median ${g.median} ms (p95 ${g.p95}); a frame: ${per('draws')} pictures, ` +
    `${per('texts')} text lines, ${per('rasters')} rasterised, ${per('tints')} tinted`);
  await page.close();
}
await browser.close();
server.close();
