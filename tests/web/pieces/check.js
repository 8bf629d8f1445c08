// Checks the browser's preference store and Web Audio back end in headless
// Chromium, through the page of WebPiecesHarness.cpp.
// Usage: node check.js <folder with harness.html>
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const folder = process.argv[2];
const failures = [];
function expect(ok, what, detail) {
  if (!ok) failures.push(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
}

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const file = path.join(folder, path.basename(new URL(req.url, 'http://x').pathname));
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function open(context, base, db) {
  const page = await context.newPage();
  page.on('pageerror', (e) => failures.push('page error: ' + e.message));
  await page.goto(`${base}/harness.html?db=${db}`);
  await page.waitForFunction(() => window.Module && Module.harnessReady, null, { timeout: 10000 });
  return page;
}

async function run(page, command) {
  const reply = await page.evaluate((c) => Module.ccall('harness_run', 'string', ['string'], [JSON.stringify(c)]),
                                    command);
  return JSON.parse(reply);
}

async function settled(page) {
  await page.waitForFunction(() => JSON.parse(Module.ccall('harness_run', 'string', ['string'],
                                                           ['{"do":"state"}'])).pending === 0);
}

// Writes into the database behind the game's back, as damage would.
async function tamper(page, db, records) {
  await page.evaluate(([name, entries]) => new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onsuccess = () => {
      const tx = request.result.transaction('preferences', 'readwrite');
      for (const [key, value] of entries) tx.objectStore('preferences').put(value, key);
      tx.oncomplete = () => { request.result.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  }), [db, records]);
}

const VALUES = [
  ['Gold', 0, 500], ['Lowest', 0, -2147483648], ['Highest', 0, 2147483647], ['Volume', 1, 0.25],
  ['Name', 2, 'h\u00e9llo \u0e01 \u65e5\u672c'], ['Empty', 2, ''], ['a\u0000b', 0, 1],
];
const KEYS = VALUES.map(([key, type]) => [key, type]);

async function storeChecks(context, base) {
  const db = 'pieces-store';
  let page = await open(context, base, db);
  let reply = await run(page, { do: 'get', values: KEYS });
  expect(reply.backing === 'file', 'a fresh store is backed by IndexedDB', reply);
  expect(reply.values.every((v) => v === null), 'a fresh store is empty', reply.values);
  expect(reply.log === '', 'a fresh store says nothing', reply.log);

  // One frame's writes, then a reload.
  await run(page, { do: 'set', values: VALUES, end: true });
  await settled(page);
  await page.reload();
  await page.waitForFunction(() => Module.harnessReady);
  reply = await run(page, { do: 'get', values: KEYS });
  expect(JSON.stringify(reply.values) === JSON.stringify(VALUES.map((v) => v[2])),
         'a frame\'s writes survive a reload', reply.values);

  // A frame the page is closed in the middle of leaves the one before.
  await run(page, { do: 'set', values: [['Gold', 0, 900], ['Extra', 0, 1]], delete: ['Name'] });
  await page.close();
  page = await open(context, base, db);
  reply = await run(page, { do: 'get', values: [['Gold', 0], ['Extra', 0], ['Name', 2]] });
  expect(JSON.stringify(reply.values) === JSON.stringify([500, null, VALUES[4][2]]),
         'an interrupted frame leaves the previous state', reply.values);

  // A page closed the moment a big frame ended: the frame is there whole
  // or not at all.
  const many = Array.from({ length: 300 }, (_, i) => ['Star' + i, 0, i + 1]);
  await run(page, { do: 'set', values: many, end: true });
  await page.close();
  page = await open(context, base, db);
  reply = await run(page, { do: 'get', values: many.map(([key]) => [key, 0]) });
  const landed = reply.values.filter((v, i) => v === i + 1).length;
  expect(landed === 0 || landed === many.length, 'a frame lands whole or not at all', landed);

  // A delete lands like a write.
  await run(page, { do: 'set', values: [], delete: ['Empty'], end: true });
  await settled(page);
  await page.reload();
  await page.waitForFunction(() => Module.harnessReady);
  reply = await run(page, { do: 'get', values: [['Empty', 2], ['Gold', 0]] });
  expect(JSON.stringify(reply.values) === '[null,500]', 'a deleted key stays deleted', reply.values);

  // Entries of a form the game does not know are skipped, the rest kept.
  await tamper(page, db, [['Huge', { t: 0, v: 3e10 }], ['Future', { t: 7, v: 1 }]]);
  await page.reload();
  await page.waitForFunction(() => Module.harnessReady);
  reply = await run(page, { do: 'get', values: [['Huge', 0], ['Future', 0], ['Gold', 0]] });
  expect(JSON.stringify(reply.values) === '[null,null,500]', 'unknown entries are skipped', reply.values);
  expect(reply.log.includes('has 2 entries of an unknown form; they are ignored'), 'and said so', reply.log);

  // A record the game never wrote: the database is kept aside and the
  // store starts empty.
  await tamper(page, db, [['Gold', 'garbage']]);
  await page.reload();
  await page.waitForFunction(() => Module.harnessReady);
  reply = await run(page, { do: 'get', values: [['Gold', 0], ['Volume', 1]] });
  expect(JSON.stringify(reply.values) === '[null,null]', 'a damaged store starts empty', reply.values);
  expect(reply.backing === 'file', 'and is backed again', reply.backing);
  const warning = 'warning: the preference store IndexedDB "pieces-store" could not be read (the record "Gold" ' +
                  'is not one the game wrote); it was kept as pieces-store.damaged-';
  expect(reply.log.startsWith(warning) && reply.log.includes(' and the game starts with an empty store'),
         'a damaged store is said once with where it went', reply.log);
  const aside = await page.evaluate(async (name) => {
    const found = (await indexedDB.databases()).map((d) => d.name).filter((n) => n.startsWith(name + '.damaged-'));
    if (found.length !== 1) return { found };
    const records = await new Promise((resolve) => {
      const request = indexedDB.open(found[0]);
      request.onsuccess = () => {
        const all = request.result.transaction('records').objectStore('records').getAll();
        all.onsuccess = () => { request.result.close(); resolve(all.result); };
      };
    });
    return { found, gold: records.filter((r) => r.key === 'Gold').map((r) => r.value), count: records.length };
  }, db);
  expect(aside.found && aside.found.length === 1 && JSON.stringify(aside.gold) === '["garbage"]' &&
         aside.count >= VALUES.length, 'the damaged records are kept in a database of their own', aside);
  await run(page, { do: 'set', values: [['Gold', 0, 7]], end: true });
  await settled(page);
  await page.reload();
  await page.waitForFunction(() => Module.harnessReady);
  reply = await run(page, { do: 'get', values: [['Gold', 0]] });
  expect(reply.values[0] === 7 && reply.log === '', 'the fresh store keeps writes, nothing more said', reply);
  await page.close();

  // Two pages of the game: the one that finds damage takes the database
  // over, the other is told and plays on in memory.
  const first = await open(context, base, db);
  await tamper(first, db, [['Gold', 'garbage']]);
  const second = await open(context, base, db);
  reply = await run(second, { do: 'get', values: [['Gold', 0]] });
  expect(reply.values[0] === null && reply.backing === 'file' && reply.log.includes('could not be read'),
         'the page that finds damage sets it aside', reply);
  reply = await run(first, { do: 'set', values: [['Gold', 0, 3]], end: true });
  expect(reply.backing === 'memory' &&
         reply.log.includes('cannot be written (another page of the game took the database over)'),
         'the other page plays on in memory', reply);
  await first.close();
  await second.close();
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Asks again until the answer is as expected or `ms` have passed; the last answer.
async function until(page, command, ok, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const reply = await run(page, command);
    if (ok(reply) || Date.now() > end) return reply;
    await sleep(50);
  }
}

async function audioChecks(context, base) {
  const page = await open(context, base, 'pieces-audio');
  let reply = await run(page, { do: 'audio-open' });
  expect(reply.open === true && reply.silent === false, 'Web Audio opens', reply);
  const short = await run(page, { do: 'load', path: 'sound/Barricade.wav' });
  const long = await run(page, { do: 'load', path: 'sound/FailPopup.wav' });
  expect(Math.abs(short.length - 0.32762) < 1e-4, 'a clip reports its length', short);
  expect(Math.abs(long.length - 2.08444) < 1e-4, 'another clip reports its length', long);
  const missing = await run(page, { do: 'load', path: 'sound/Nothing.wav' });
  expect(missing.clip === -1 && missing.log.includes('missing sound "sound/Nothing.wav"'), 'a missing clip', missing);
  const buffers = await page.evaluate(() => PnAudio.buffers.map((b) => [b.numberOfChannels, b.length, b.sampleRate]));
  expect(JSON.stringify(buffers) === '[[1,7224,22050],[1,45962,22050]]', 'each clip is decoded once', buffers);
  const voice = (await run(page, { do: 'voice' })).voice;
  const state = () => page.evaluate(() => PnAudio.ctx.state);
  const live = () => page.evaluate(() => Object.values(PnAudio.sources).map((s) => ({
    loop: s.node.loop, ended: s.ended, offset: s.offset, gain: s.gain.gain.value })));
  expect(await state() === 'running', 'the context runs', await state());

  // Played once: heard, then over.
  reply = await run(page, { do: 'play', voice, clip: short.clip, loop: false });
  expect(reply.playing === true, 'a clip plays', reply);
  reply = await until(page, { do: 'playing', voice }, (r) => !r.playing, 3000);
  expect(reply.playing === false, 'a clip played once ends', reply);
  expect((await live()).length === 0, 'its source is let go', await live());

  // A loop goes on past its length, on one source.
  await run(page, { do: 'volume', voice, volume: 0.5 });
  await run(page, { do: 'play', voice, clip: short.clip, loop: true });
  await sleep(1000);
  reply = await run(page, { do: 'playing', voice });
  let sources = await live();
  expect(reply.playing === true && sources.length === 1 && sources[0].loop && !sources[0].ended &&
         sources[0].gain === 0.5, 'a loop plays on, at the voice\'s volume', { reply, sources });

  // A pause holds the place, a resume goes on from it.
  await run(page, { do: 'play', voice, clip: long.clip, loop: false });
  await sleep(500);
  reply = await run(page, { do: 'pause', voice });
  expect(reply.playing === false && (await live()).length === 0, 'a pause stops the sound', reply);
  await sleep(300);
  reply = await run(page, { do: 'resume', voice });
  sources = await live();
  expect(reply.playing === true && sources.length === 1 && sources[0].offset > 0.3 && sources[0].offset < 1.9,
         'a resume goes on from where it stopped', { reply, sources });
  expect(await state() === 'running', 'the context still runs', await state());
  await run(page, { do: 'stop', voice });

  // Until a gesture lets the page sound, state runs on the frame's clock.
  await page.evaluate(() => PnAudio.ctx.suspend());
  await page.waitForFunction(() => PnAudio.ctx.state === 'suspended');
  reply = await run(page, { do: 'play', voice, clip: short.clip, loop: false });
  expect(reply.playing === true && (await live()).length === 0, 'a clip before the gesture is kept, not heard',
         reply);
  reply = await until(page, { do: 'playing', voice }, (r) => !r.playing, 3000);
  expect(reply.playing === false, 'and its end is still reported', reply);
  await run(page, { do: 'play', voice, clip: short.clip, loop: true });
  await page.mouse.click(20, 20);
  await page.waitForFunction(() => PnAudio.ctx.state === 'running', null, { timeout: 5000 });
  await page.waitForFunction(() => Object.keys(PnAudio.sources).length === 1, null, { timeout: 5000 });
  sources = await live();
  reply = await run(page, { do: 'playing', voice });
  expect(reply.playing === true && sources[0].loop, 'the first click starts the music', { reply, sources });

  // In the background the page is quiet, and sounds again when shown.
  const show = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await show(true);
  await page.waitForFunction(() => PnAudio.ctx.state === 'suspended', null, { timeout: 5000 });
  await page.mouse.click(20, 20);  // a gesture does not wake a hidden page
  await sleep(200);
  expect(await state() === 'suspended', 'a hidden page stays quiet', await state());
  await show(false);
  await page.waitForFunction(() => PnAudio.ctx.state === 'running', null, { timeout: 5000 });
  reply = await run(page, { do: 'playing', voice });
  expect(reply.playing === true && (await live()).length === 1, 'the music goes on when the page shows', reply);
  await page.close();
}

(async () => {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || 'chromium', headless: true, args });
  try {
    const context = await browser.newContext({ viewport: { width: 400, height: 700 } });
    await storeChecks(context, base);
    await audioChecks(context, base);
  } catch (e) {
    failures.push('stopped: ' + (e.stack || e));
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.error(failures.map((f) => 'FAIL ' + f).join('\n'));
    process.exit(1);
  }
  console.log('browser store and sound: all checks passed');
})();
