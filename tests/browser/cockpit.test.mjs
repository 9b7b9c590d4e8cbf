// The workbench's cockpit view in headless Chromium: the sample panel
// configuration's windows open and close as the main panels command, a click
// in one window shows in its pictures and the cockpit's cell table, night
// dims every window, a flight state sets every window's cells and a large
// panel fits the view.
//
// KORVAN_PANEL: the korvan-panel binary; CHROMIUM: the browser to drive.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openWorkbench, WAIT_MS } from './session.mjs';

const VIEWPORT = { width: 1280, height: 800 };

let session, url, page, pageErrors;

const figure = (ident) => `#cockpit-stage figure[data-ident="${ident}"]`;

// Waits until the window with that ident is shown with its picture loaded.
function shown(ident) {
  return page.waitForFunction((sel) => {
    const img = document.querySelector(`${sel} img`);
    return img && img.complete && img.naturalWidth > 0 && img.dataset.loaded === img.dataset.version;
  }, { timeout: WAIT_MS }, figure(ident));
}

function hidden(ident) {
  return page.waitForFunction((sel) => !document.querySelector(sel), { timeout: WAIT_MS }, figure(ident));
}

// A checksum of a window's picture as the page shows it.
function pictureSum(ident) {
  return page.$eval(`${figure(ident)} img`, (img) => {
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

// A new picture of the window, other than `was`, has loaded.
function newPicture(ident, was) {
  return page.waitForFunction((sel, v) => {
    const img = document.querySelector(`${sel} img`);
    return img && img.dataset.loaded && img.dataset.loaded !== v && img.dataset.loaded === img.dataset.version &&
      img.complete;
  }, { timeout: WAIT_MS }, figure(ident), was);
}

const loaded = (ident) => page.$eval(`${figure(ident)} img`, (img) => img.dataset.loaded);

// A point of a window in its own units as a point of the viewport.
async function at(ident, x, y) {
  const img = await page.$(`${figure(ident)} img`);
  await img.evaluate((i) => i.scrollIntoView({ block: 'center', inline: 'center' }));
  const box = await img.boundingBox();
  const [w, h] = await img.evaluate((i) => [i.naturalWidth, i.naturalHeight]);
  return { x: box.x + (x + 0.5) * box.width / w, y: box.y + (y + 0.5) * box.height / h };
}

const toggle = (ident) => page.click(`#window-list button[data-ident="${ident}"]`);

before(async () => {
  session = await openWorkbench(VIEWPORT);
  ({ url, page, pageErrors } = session);
});

after(async () => {
  if (session) await session.close();
});

test('the cockpit view opens with the captain\'s window', async () => {
  await page.goto(`${url}#cockpit`);
  await shown(0);
  const caption = await page.$eval(`${figure(0)} figcaption`, (c) => c.textContent);
  assert.match(caption, /Captain Panel/);
  assert.deepEqual(await page.$eval(`${figure(0)} img`, (i) => [i.naturalWidth, i.naturalHeight]), [1600, 1210]);
});

test('a large panel fits the view', async () => {
  const box = await page.$eval(`${figure(0)} img`, (i) => {
    const b = i.getBoundingClientRect();
    return { width: b.width, height: b.height };
  });
  assert.ok(box.width <= VIEWPORT.width && box.height <= VIEWPORT.height, `${box.width}x${box.height} fits`);
  assert.ok(box.width < 1600);
  // At 100% it is drawn at its size, and the stage scrolls.
  await page.select('#zoom', '1');
  assert.equal(await page.$eval(`${figure(0)} img`, (i) => Math.round(i.getBoundingClientRect().width)), 1600);
  await page.select('#zoom', 'fit');
});

test('opening the captain\'s panel brings up the captain\'s wheel', async () => {
  await shown(11005);  // opened as the captain's panel opened at start
  await toggle(0);     // closing the panel closes its wheel
  await hidden(0);
  await hidden(11005);
  await toggle(0);
  await shown(0);
  await shown(11005);
  assert.match(await page.$eval('#cockpit-log', (l) => l.textContent), /open Captain Panel: .*window open 11005/);
});

test('a switch clicked in one window changes its needle and the cockpit\'s cell table', async () => {
  await toggle(10030);  // the overhead panel
  await shown(10030);
  const version = await loaded(10030);
  const before = await pictureSum(10030);
  const p = await at(10030, 404, 714);  // generator 1 switch, right half
  await page.mouse.click(p.x, p.y);
  await page.waitForFunction(() => {
    const input = document.querySelector('#all-cells tr[data-key="i138SwOhUpVar"] input');
    return input && input.value === '1';
  }, { timeout: WAIT_MS });
  await newPicture(10030, version);
  assert.notEqual(await pictureSum(10030), before);
  // The filter keeps the cells whose names hold its text.
  await page.type('#cell-filter', 'i138Sw');
  const visible = await page.$$eval('#all-cells tbody tr', (rows) => rows.filter((r) => !r.hidden).map((r) => r.dataset.key));
  assert.deepEqual(visible, ['i138SwOhUpVar']);
});

test('night level 1 dims every window', async () => {
  const idents = await page.$$eval('#cockpit-stage figure', (fs) => fs.map((f) => f.dataset.ident));
  assert.ok(idents.length >= 3, `windows shown: ${idents}`);
  const versions = {}, sums = {};
  for (const id of idents) {
    versions[id] = await loaded(id);
    sums[id] = await pictureSum(id);
  }
  await page.click('#lighting input[value="1"]');
  for (const id of idents) {
    await newPicture(id, versions[id]);
    assert.notEqual(await pictureSum(id), sums[id], `window ${id} at night`);
  }
});

test('a flight state sets the cells of every window and its lighting level', async () => {
  const options = await page.$$eval('#state option', (os) => os.filter((o) => !o.disabled).map((o) => o.value));
  assert.ok(options.includes('cruise') && options.includes('night-approach'), `states offered: ${options}`);
  const version = await loaded(0), sum = await pictureSum(0);
  await page.select('#state', 'cruise');  // by day, 245 knots
  await page.waitForFunction(() => {
    const input = document.querySelector('#all-cells tr[data-key="f018MainVar"] input');
    return input && input.value === '245';
  }, { timeout: WAIT_MS });
  await newPicture(0, version);
  assert.notEqual(await pictureSum(0), sum);
  assert.equal(await page.$eval('#lighting input[value="0"]', (r) => r.checked), true);
  assert.match(await page.$eval('#cockpit-log', (l) => l.textContent), /state cruise: .*f018MainVar/);
});

test('the virtual cockpit textures are on a tab of their own', async () => {
  await page.click('#tabs button[data-tab="vcockpit"]');
  await page.waitForFunction(() => {
    const imgs = [...document.querySelectorAll('#cockpit-stage img')];
    return imgs.length > 1 && imgs.every((i) => i.complete && i.dataset.loaded &&
      i.naturalWidth > 0 && i.naturalWidth <= 1024 && (i.naturalWidth & (i.naturalWidth - 1)) === 0);
  }, { timeout: WAIT_MS });
});

test('the page raised no script errors', () => {
  assert.deepEqual(pageErrors, []);
});
