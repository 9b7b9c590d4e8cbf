// The workbench in a real browser: headless Chromium loads the page served by
// `korvan-panel serve`, operates the upper overhead panel with the mouse and
// reads the picture, the tooltip, the cell table and the log.
//
// KORVAN_PANEL: the korvan-panel binary; CHROMIUM: the browser to drive.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openWorkbench, WAIT_MS } from './session.mjs';

let session, url, page, pageErrors;

// A checksum of the picture's pixels as the page shows them.
function pictureSum() {
  return page.evaluate(() => {
    const img = document.getElementById('picture');
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let h = 0x811c9dc5;
    for (let i = 0; i < d.length; i += 1) h = Math.imul(h ^ d[i], 16777619) >>> 0;
    return `${c.width}x${c.height}:${h}`;
  });
}

// Waits until the picture of a version other than `was` has loaded.
async function newPicture(was) {
  await page.waitForFunction((v) => {
    const img = document.getElementById('picture');
    return img.dataset.loaded && img.dataset.loaded !== v && img.complete;
  }, { timeout: WAIT_MS }, was);
  return page.$eval('#picture', (img) => img.dataset.loaded);
}

const cellValue = (name) => page.$eval(`#cells tr[data-key="${name}"] input`, (i) => i.value);

function waitCell(name, value) {
  return page.waitForFunction((n, v) => {
    const input = document.querySelector(`#cells tr[data-key="${n}"] input`);
    return input && input.value === v;
  }, { timeout: WAIT_MS }, name, value);
}

// A point of the gauge in design pixels as a point of the viewport.
async function at(x, y) {
  const img = await page.$('#picture');
  const box = await img.boundingBox();
  const [w, h] = await img.evaluate((i) => [i.naturalWidth, i.naturalHeight]);
  return { x: box.x + (x + 0.5) * box.width / w, y: box.y + (y + 0.5) * box.height / h };
}

async function open(module, gauge) {
  const version = await page.$eval('#picture', (img) => img.dataset.loaded || '');
  await page.click(`nav button[data-module="${module}"][data-gauge="${gauge}"]`);
  await page.waitForFunction((m, g) => location.hash === `#${m}/${g}`, { timeout: WAIT_MS }, module, gauge);
  await newPicture(version);
}

// The pointer events the page sends, in order.
const sent = [];

before(async () => {
  session = await openWorkbench({ width: 2400, height: 1500 });
  ({ url, page, pageErrors } = session);
  page.on('request', (r) => {
    if (r.url().endsWith('/api/pointer')) sent.push(JSON.parse(r.postData()).event);
  });
});

after(async () => {
  if (session) await session.close();
});

test('the page lists the built modules and draws the chosen gauge', async () => {
  await page.goto(url);
  await page.waitForSelector('nav button[data-gauge="oh_up"]', { timeout: WAIT_MS });
  const modules = await page.$$eval('nav h3', (hs) => hs.map((h) => h.textContent));
  for (const m of ['korvan_wheel', 'korvan_panel', 'korvan_engine', 'korvan_left', 'korvan_navigator'])
    assert.ok(modules.includes(m), `${m} among ${modules}`);
  await page.click('nav button[data-module="korvan_panel"][data-gauge="oh_up"]');
  await newPicture('');
  const size = await page.$eval('#picture', (img) => [img.naturalWidth, img.naturalHeight]);
  assert.deepEqual(size, [1600, 1200]);
  assert.equal(await cellValue('i138SwOhUpVar'), '0');
});

test('hovering over the generator switch shows its tooltip', async () => {
  const p = await at(404, 714);
  await page.mouse.move(p.x, p.y);
  await page.waitForFunction(() => !document.getElementById('tip').hidden, { timeout: WAIT_MS });
  assert.equal(await page.$eval('#tip', (t) => t.textContent), 'Generator 1 Switch');
  const away = await at(20, 20);
  await page.mouse.move(away.x, away.y);
  await page.waitForFunction(() => document.getElementById('tip').hidden, { timeout: WAIT_MS });
});

test('clicking the generator switch writes its cell, logs it and redraws', async () => {
  const version = await page.$eval('#picture', (img) => img.dataset.loaded);
  const before = await pictureSum();
  const p = await at(404, 714);
  await page.mouse.click(p.x, p.y);
  await waitCell('i138SwOhUpVar', '1');
  assert.ok(await page.$eval('#cells tr[data-key="i138SwOhUpVar"]', (tr) => tr.classList.contains('changed')));
  const log = await page.$eval('#log', (l) => l.textContent);
  assert.match(log, /press 404,714: .*cell i138SwOhUpVar 0 -> 1/);
  await newPicture(version);
  assert.notEqual(await pictureSum(), before);
});

test('a value typed into the table moves the loadmeter needle; a malformed one is refused', async () => {
  const version = await page.$eval('#picture', (img) => img.dataset.loaded);
  const before = await pictureSum();
  const input = await page.$('#cells tr[data-key="f133SwOhUpVar"] input');
  await input.click({ clickCount: 3 });
  await input.type('0.75\n');
  await waitCell('f133SwOhUpVar', '0.75');
  await newPicture(version);
  assert.notEqual(await pictureSum(), before);

  await input.click({ clickCount: 3 });
  await input.type('lots\n');
  await page.waitForFunction(() => document.getElementById('status').classList.contains('error'),
    { timeout: WAIT_MS });
  assert.match(await page.$eval('#status', (s) => s.textContent), /'lots' is not a number/);
  await waitCell('f133SwOhUpVar', '0.75');
});

test('night lighting sets the lighting cell and dims the picture', async () => {
  const version = await page.$eval('#picture', (img) => img.dataset.loaded);
  const before = await pictureSum();
  await page.click('#lighting input[value="1"]');
  await waitCell('iNightVar', '1');
  await newPicture(version);
  assert.notEqual(await pictureSum(), before);
  assert.match(await page.$eval('#log', (l) => l.textContent), /light 1: .*cell iNightVar 0 -> 1/);
});

test('holding the starter switch repeats until it is released', async () => {
  await open('korvan_panel', 'oh_dn');
  const p = await at(108, 828);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await waitCell('b001SwOhDnVar', '1');
  await new Promise((r) => setTimeout(r, 900));
  await page.mouse.up();
  await waitCell('b001SwOhDnVar', '0');
  const press = sent.lastIndexOf('press'), release = sent.lastIndexOf('release');
  assert.ok(press >= 0 && release > press, `press, then release: ${sent}`);
  assert.ok(sent.slice(press, release).includes('repeat'), `repeats while held: ${sent.slice(press)}`);
  const count = sent.length;
  await new Promise((r) => setTimeout(r, 500));
  assert.ok(!sent.slice(count).includes('repeat'), `no repeats after the release: ${sent.slice(count)}`);
  assert.match(await page.$eval('#log', (l) => l.textContent), /release 108,828: cell b001SwOhDnVar 1 -> 0/);
});

test('dragging the flap lever sends its key event', async () => {
  await open('korvan_panel', 'flaps');
  const from = await at(40, 100), to = await at(40, 200);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction(() => /drag 40,\d+: key 0x100a2 \d+/.test(document.getElementById('log').textContent),
    { timeout: WAIT_MS });
  assert.ok(sent.includes('drag'));
});

test('the page raised no script errors', () => {
  assert.deepEqual(pageErrors, []);
});
