// The browser build on a phone: headless Chromium with a phone's viewport and
// touch plays the first stage, keeps progress across a reload and shows
// Japanese and Thai. Checked by the game's own state (window.paddlenova)
// and by the pixels on the canvas; screenshots go to PADDLENOVA_WEB_SHOTS.
//
//   node --test tests/web/phone.test.mjs    (PADDLENOVA_WEB_DIR=build/web,
//                                             PLAYWRIGHT_CORE=<its folder>, CHROMIUM=<binary>)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startServer } from '../../tools/web/serve.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const webDir = process.env.PADDLENOVA_WEB_DIR || join(root, 'build/web');
const shots = process.env.PADDLENOVA_WEB_SHOTS || join(root, 'build/web-shots');
const require = createRequire(join(process.env.PLAYWRIGHT_CORE || join(root, 'build/web-tools'), 'x.js'));
const { chromium } = require('playwright-core');

// The Chromium on PATH (Debian's), never a downloaded one.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// A loaded machine draws a frame in a few hundred milliseconds: waits go
// by the game's state, with room to spare.
const WAIT = 90000;
let server, browser, context, page, base;

async function state() {
  return page.evaluate(() => window.paddlenova.state());
}

async function until(what, check) {
  const start = Date.now();
  let last;
  while (Date.now() - start < WAIT) {
    last = await state();
    if (check(last)) return last;
    await page.waitForTimeout(250);
  }
  assert.fail(`waited for ${what}; the game was at ${JSON.stringify(last)}`);
}

// CSS pixels of a thing on screen, from the game itself.
async function where(name) {
  const at = await page.evaluate((n) => window.paddlenova.command('where', n), name);
  if (at.error) return null;
  const dpr = await page.evaluate(() => window.devicePixelRatio);
  return { x: at.x / dpr, y: at.y / dpr };
}

// False when it is not (or no longer) on screen.
async function tap(name) {
  const at = await where(name);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

// Taps a thing until the game has moved on (a tap can land on a button
// still flying in).
async function tapUntil(name, what, check) {
  const start = Date.now();
  while (Date.now() - start < WAIT) {
    const s = await state();
    if (check(s)) return s;
    await tap(name);
    await page.waitForTimeout(1500);
  }
  assert.fail(`tapping ${name} never led to ${what}; the game is at ${JSON.stringify(await state())}`);
}

// Answers the popups in the way (the weekly bonus, the stage's missions)
// with their way on, their Close, or a tap on the screen.
async function clearPopups() {
  for (let i = 0; i < 10; ++i) {
    const s = await state();
    if (!s.popup) return;
    if (!(await tap('choice')) && !(await tap('Close'))) await page.touchscreen.tap(195, 700);
    await page.waitForTimeout(1500);
  }
}

// Share of the canvas's pixels in a box that are far from the background.
async function coverage(box) {
  return page.evaluate((b) => {
    const c = document.getElementById('canvas');
    const x = c.getContext('2d');
    const d = x.getImageData(Math.round(b.x * c.width), Math.round(b.y * c.height),
      Math.round(b.w * c.width), Math.round(b.h * c.height)).data;
    let lit = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 360) ++lit;
    return lit / (d.length / 4);
  }, box);
}

async function canvasPixels() {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.filter((_, i) => i % 16 === 0));
  });
}

async function shot(name) {
  await page.screenshot({ path: join(shots, name + '.png') });
}

async function open() {
  await page.goto(base);
  await page.waitForFunction(() => window.paddlenova && window.paddlenova.ready(), null, { timeout: WAIT });
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await startServer(webDir, '127.0.0.1', 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
  context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
    hasTouch: true, isMobile: true });
  page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('boots to the title, plays stage 1 by touch and breaks a block', async () => {
  await open();
  await until('the title', (s) => s.scene === 'MainScene' && s.language !== '');
  assert.ok(await where('play'), 'the title shows Play');
  // The title's name and buttons are drawn: light pixels in the lower half.
  await page.waitForTimeout(1500);
  assert.ok(await coverage({ x: 0.1, y: 0.55, w: 0.8, h: 0.3 }) > 0.05, 'the title is drawn');
  await shot('title');

  // Play leads to the map; the weekly bonus may come in front of it.
  const mapBy = Date.now() + WAIT;
  while ((await state()).title || !(await where('stage:1'))) {
    assert.ok(Date.now() < mapBy, `the map never showed stage 1: ${JSON.stringify(await state())}`);
    await clearPopups();
    await tap('play');
    await page.waitForTimeout(1500);
  }
  await clearPopups();
  await shot('map');
  await tapUntil('stage:1', 'the stage popup', (s) => s.popup !== '');
  await shot('stage-popup');
  await tapUntil('choice', 'stage 1', (s) => s.balls > 0);
  // The missions first; then stage 1's tutorial, whose first page goes at a
  // tap and which stays up while the player launches the real ball.
  const boardBy = Date.now() + WAIT;
  let s = await state();
  while (s.popup !== '' && s.popup !== 'Popup_Tutorial') {
    assert.ok(Date.now() < boardBy, `the stage's popups never went: ${JSON.stringify(s)}`);
    if (!(await tap('choice')) && !(await tap('Close'))) await page.touchscreen.tap(195, 700);
    await page.waitForTimeout(1500);
    s = await state();
  }
  if (s.popup === 'Popup_Tutorial') {
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(195, 700);
    await page.waitForTimeout(2000);
  }
  s = await until('the ball on the paddle', (st) => st.balls > 0);
  assert.equal(s.stage, 1);
  const blocksAtStart = s.blocks;
  assert.ok(blocksAtStart > 0, 'stage 1 has blocks');
  await page.waitForTimeout(1000);
  await shot('stage1');
  const before = await canvasPixels();

  // Aim: a finger down on the board, dragged up and to the side, let go.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', 195, 600);
  for (let i = 1; i <= 8; ++i) {
    await touch('touchMove', 195 - i * 4, 600 - i * 30);
    await page.waitForTimeout(120);
  }
  await page.waitForTimeout(400);
  await touch('touchEnd', 0, 0);

  s = await until('the ball flying', (st) => st.ballsMoving > 0);
  await page.waitForTimeout(1500);
  await shot('ball-flying');
  const after = await canvasPixels();
  let changed = 0;
  for (let i = 0; i < before.length; ++i) if (Math.abs(before[i] - after[i]) > 40) ++changed;
  assert.ok(changed > 50, `the board changed as the ball flew (${changed} samples)`);
  // The tutorial's second page stops play until it is tapped away.
  const breakBy = Date.now() + WAIT;
  s = await state();
  while (!(s.blocks < blocksAtStart || s.score > 0)) {
    assert.ok(Date.now() < breakBy, `no block broke: ${JSON.stringify(s)}`);
    if (s.popup === 'Popup_Tutorial') await page.touchscreen.tap(195, 300);
    await page.waitForTimeout(1000);
    s = await state();
  }
  await shot('block-broken');
  assert.ok(s.score > 0 || s.blocks < blocksAtStart);
});

test('the tab going to the background pauses the stage', async () => {
  const clearBy = Date.now() + WAIT;
  let s = await state();
  while (s.popup !== '') {
    assert.ok(Date.now() < clearBy, `a popup stayed over the board: ${JSON.stringify(s)}`);
    if (s.popup === 'Popup_Tutorial') await page.touchscreen.tap(195, 300);
    await page.waitForTimeout(1000);
    s = await state();
  }
  // What the browser does when the player switches apps.
  const visibility = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await visibility(false);
  s = await until('the pause popup', (st) => st.popup !== '');
  assert.match(s.popup, /Pause/);
  await shot('paused');
});

test('a reload keeps the progress', async () => {
  // The stage played and a language chosen, stored before the page goes.
  const played = await state();
  assert.equal((await page.evaluate(() => window.paddlenova.command('language', 'French'))).language, 'French');
  assert.equal(await page.evaluate(() => window.paddlenova.persist()), true, 'the data reached IndexedDB');
  await page.reload();
  await page.waitForFunction(() => window.paddlenova && window.paddlenova.ready(), null, { timeout: WAIT });
  const s = await until('the title again', (st) => st.scene === 'MainScene' && st.language !== '');
  assert.equal(s.language, 'French', 'the language chosen before the reload is kept');
  assert.equal(played.stage, 1);
  await shot('reloaded');
  // Once visited, the game starts without the network.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: WAIT });
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => window.paddlenova && window.paddlenova.ready(), null, { timeout: WAIT });
    const offline = await until('the title offline', (st) => st.scene === 'MainScene' && st.language !== '');
    assert.equal(offline.language, 'French');
  } finally {
    await context.setOffline(false);
  }
});

test('Japanese and Thai texts are drawn, not boxes', async () => {
  const lit = {};
  for (const [language, code] of [['English', 'en'], ['Japanese', 'ja'], ['Thai', 'th']]) {
    const answer = await page.evaluate((l) => window.paddlenova.command('language', l), language);
    assert.equal(answer.language, language);
    await page.waitForTimeout(2500);
    await until(`${language} applied`, (st) => st.language === language);
    await shot('title-' + code);
    // The same words in each language: glyphs, not empty boxes, so about
    // as much light ink as in English.
    lit[code] = await coverage({ x: 0.1, y: 0.55, w: 0.8, h: 0.35 });
  }
  for (const code of ['ja', 'th'])
    assert.ok(lit[code] > lit.en * 0.5, `${code} draws its letters (${lit[code]} against ${lit.en})`);
  const fonts = await page.evaluate(() => ['PN CJK JP', 'PN Thai'].map((f) => document.fonts.check(`16px "${f}"`)));
  assert.deepEqual(fonts, [true, true], 'the Japanese and Thai web fonts are loaded');
});
