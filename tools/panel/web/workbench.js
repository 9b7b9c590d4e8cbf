// The workbench page: pointer events go to the chosen gauge on the host, one
// request at a time and in order; each answer updates the picture, the
// tooltip, the cell table and the log.
'use strict';

const REPEAT_DELAY_MS = 400;   // a held button starts repeating after this
const REPEAT_EVERY_MS = 110;   // and repeats this often
const LOG_LENGTH = 300;

const $ = (id) => document.getElementById(id);
const bench = {
  module: null, gauge: null, info: null, version: -1, light: 0,
  queue: Promise.resolve(),
  waiting: null,       // a queued move or drag not sent yet: later ones replace its point
  held: false, repeatTimer: null, repeating: false, lastPoint: null,
};

function say(text, error) {
  $('status').textContent = text || '';
  $('status').classList.toggle('error', !!error);
}

async function answer(response) {
  const body = await response.json().catch(() => ({}));
  if (!response.ok) throw new Error(body.error || `${response.status} ${response.statusText}`);
  return body;
}

function get(path, params) {
  return fetch(`${path}?${new URLSearchParams(params)}`).then(answer);
}

function post(path, params) {
  return fetch(path, {
    method: 'POST',
    headers: { 'X-Korvan-Workbench': '1', 'Content-Type': 'application/json' },
    body: JSON.stringify(params),
  }).then(answer);
}

// Requests go one after another, so that a press reaches the host before its
// release; a failed one is reported and the queue goes on.
function enqueue(work) {
  bench.queue = bench.queue.then(work).catch((e) => say(e.message, true));
  return bench.queue;
}

// --- modules and gauges --------------------------------------------------------------

async function loadModules() {
  const list = await get('/api/modules', {});
  const nav = $('modules');
  nav.textContent = '';
  for (const m of list.modules) {
    const heading = document.createElement('h3');
    heading.textContent = m.module;
    nav.append(heading);
    for (const g of m.gauges) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = `${g.name}  (${g.width}\u00d7${g.height})`;
      b.dataset.module = m.module;
      b.dataset.gauge = g.name;
      b.addEventListener('click', () => enqueue(() => choose(m.module, g.name)));
      nav.append(b);
    }
  }
  setLightButtons(list.light);
  const [module, gauge] = decodeURIComponent(location.hash.slice(1)).split('/');
  if (module && gauge) enqueue(() => choose(module, gauge));
}

async function choose(module, gauge) {
  if (bench.module && (bench.module !== module || bench.gauge !== gauge)) await leaveGauge();
  say(`starting ${module} ${gauge} and finding what it uses\u2026`);
  const info = await get('/api/gauge', { module, gauge });
  Object.assign(bench, { module: info.module, gauge: info.gauge, info, version: -1 });
  history.replaceState(null, '', `#${info.module}/${info.gauge}`);
  for (const b of document.querySelectorAll('nav button'))
    b.classList.toggle('chosen', b.dataset.module === info.module && b.dataset.gauge === info.gauge);
  $('title').textContent = `${info.module} \u2013 ${info.gauge} (${info.width}\u00d7${info.height})`;
  const img = $('picture');
  img.width = info.width;
  img.height = info.height;
  img.hidden = false;
  $('parameter').value = info.parameter ?? '';
  buildTable(info);
  showPicture(info.version);
  say('');
}

function wireParameter() {
  $('parameter').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || !bench.module) return;
    const text = $('parameter').value;
    enqueue(async () => {
      say(`placing ${bench.gauge} with parameter text '${text}' and finding what it uses\u2026`);
      const info = await post('/api/parameter', { module: bench.module, gauge: bench.gauge, text });
      bench.info = info;
      bench.version = -1;
      buildTable(info);
      showPicture(info.version);
      log(`parameter ${text}`, []);
      say('');
    });
  });
}

async function leaveGauge() {
  stopRepeats();
  if (bench.held) await act('release', null);
  await act('leave', null);
  bench.held = false;
}

function showPicture(version) {
  if (version === bench.version) return;
  bench.version = version;
  const img = $('picture');
  img.dataset.loaded = '';
  img.onload = () => { img.dataset.loaded = String(version); };
  img.src = `/api/picture?${new URLSearchParams({ module: bench.module, gauge: bench.gauge, v: version })}`;
}

// --- the cell table ---------------------------------------------------------------------

function buildTable(info) {
  const body = document.querySelector('#cells tbody');
  body.textContent = '';
  for (const row of info.table) {
    const tr = document.createElement('tr');
    tr.dataset.key = row.key;
    tr.classList.toggle('lighting', row.lighting);
    const use = [row.reads.length ? `reads: ${row.reads.join(', ')}` : '',
                 row.writes.length ? `writes: ${row.writes.join('; ')}` : ''].filter(Boolean).join(' \u2014 ') ||
                'connected (no change from rest shows it)';
    const name = document.createElement('td');
    name.textContent = row.kind === 'named' ? `named ${row.name}` : row.name;
    const type = document.createElement('td');
    type.textContent = row.type;
    const value = document.createElement('td');
    const input = document.createElement('input');
    input.name = row.key;
    input.setAttribute('aria-label', `value of ${row.name}`);
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') input.blur(); });
    input.addEventListener('change', () => {
      const text = input.value.trim();
      enqueue(() => post('/api/value', { module: bench.module, gauge: bench.gauge, name: row.key, value: text })
        .then((r) => { say(''); return took(r); }))
        .then(() => { input.value = input.dataset.value; });
    });
    value.append(input);
    const how = document.createElement('td');
    how.className = 'use';
    how.textContent = use;
    tr.append(name, type, value, how);
    body.append(tr);
  }
  fillValues(info.values, []);
}

// Values into the table; the rows of `changed` are marked until another
// action changes something.
function fillValues(values, changed) {
  for (const tr of document.querySelectorAll('#cells tbody tr')) {
    const input = tr.querySelector('input');
    const v = values[tr.dataset.key];
    input.dataset.value = v === null || v === undefined ? '' : String(v);
    if (document.activeElement !== input) input.value = input.dataset.value;
    if (changed.length) tr.classList.toggle('changed', changed.includes(tr.dataset.key));
  }
}

// --- answers: picture, tooltip, table, log ---------------------------------------------------

function took(r) {
  showPicture(r.version);
  const changed = r.changes.filter((c) => c.kind === 'cell' || c.kind === 'named')
    .map((c) => (c.kind === 'named' ? `named:${c.name}` : c.name));
  fillValues(r.values, changed);
  if (r.changes.length || !/^(move|repeat|drag|leave)\b/.test(r.action)) log(r.action, r.changes);
  return r;
}

function log(action, changes) {
  const li = document.createElement('li');
  const what = document.createElement('b');
  what.textContent = action;
  li.append(what, ': ', changes.length ? changes.map((c) => c.text).join('; ') : 'nothing');
  const list = $('log');
  list.prepend(li);
  while (list.children.length > LOG_LENGTH) list.lastChild.remove();
}

function showTip(text, at) {
  const tip = $('tip');
  if (!text || !at) {
    tip.hidden = true;
    return;
  }
  tip.textContent = text;
  tip.style.left = `${at.px + 14}px`;
  tip.style.top = `${at.py + 18}px`;
  tip.hidden = false;
}

// --- pointer -----------------------------------------------------------------------------------

function act(event, at) {
  const params = { module: bench.module, gauge: bench.gauge, event };
  if (at) Object.assign(params, { x: at.x, y: at.y });
  return post('/api/pointer', params).then(took).then((r) => {
    if (at) showTip(r.tooltip, at);
    return r;
  });
}

// Any other event keeps its place: a move or drag queued before it is no
// longer moved on.
function actInOrder(event, at) {
  bench.waiting = null;
  return enqueue(() => act(event, at));
}

// Moves and drags coalesce: while one waits its turn, a later one only moves
// its point.
function actLatest(event, at) {
  if (bench.waiting && bench.waiting.event === event) {
    bench.waiting.at = at;
    return;
  }
  const job = { event, at };
  bench.waiting = job;
  enqueue(() => {
    if (bench.waiting === job) bench.waiting = null;
    return act(job.event, job.at);
  });
}

// The point in design pixels, kept inside the picture (a drag may go beyond
// it), and where it is on the stage for the tooltip.
function pointOf(e) {
  const img = $('picture');
  const box = img.getBoundingClientRect();
  const w = bench.info.width, h = bench.info.height;
  const x = Math.min(w - 1, Math.max(0, Math.floor((e.clientX - box.left) * w / box.width)));
  const y = Math.min(h - 1, Math.max(0, Math.floor((e.clientY - box.top) * h / box.height)));
  return { x, y, px: img.offsetLeft + (e.clientX - box.left), py: img.offsetTop + (e.clientY - box.top) };
}

function stopRepeats() {
  clearTimeout(bench.repeatTimer);
  clearInterval(bench.repeatTimer);
  bench.repeatTimer = null;
}

function startRepeats() {
  stopRepeats();
  bench.repeatTimer = setTimeout(() => {
    bench.repeatTimer = setInterval(() => {
      if (!bench.repeating) {
        bench.repeating = true;
        actInOrder('repeat', null).finally(() => { bench.repeating = false; });
      }
    }, REPEAT_EVERY_MS);
  }, REPEAT_DELAY_MS);
}

function wirePointer() {
  const img = $('picture');
  img.addEventListener('pointermove', (e) => {
    if (!bench.info) return;
    const at = pointOf(e);
    bench.lastPoint = at;
    $('pointer-at').textContent = `x ${at.x}, y ${at.y}`;
    actLatest(bench.held ? 'drag' : 'move', at);
  });
  img.addEventListener('pointerdown', (e) => {
    if (!bench.info || e.button !== 0) return;
    e.preventDefault();
    img.setPointerCapture(e.pointerId);
    const at = pointOf(e);
    bench.held = true;
    actInOrder('press', at);
    startRepeats();
  });
  const up = (e) => {
    if (!bench.held) return;
    bench.held = false;
    stopRepeats();
    const at = pointOf(e);
    actInOrder('release', at);
  };
  img.addEventListener('pointerup', up);
  img.addEventListener('pointercancel', up);
  img.addEventListener('pointerleave', () => {
    if (!bench.info || bench.held) return;
    showTip(null);
    $('pointer-at').textContent = '';
    actInOrder('leave', null);
  });
}

// --- lighting -----------------------------------------------------------------------------------

function setLightButtons(level) {
  bench.light = level;
  for (const r of document.querySelectorAll('#lighting input')) r.checked = Number(r.value) === level;
}

function wireLighting() {
  for (const r of document.querySelectorAll('#lighting input')) {
    r.addEventListener('change', () => enqueue(async () => {
      const a = await post('/api/light', { level: r.value });
      setLightButtons(a.light);
      log(a.action, a.changes);
      if (!bench.module) return;
      const info = await get('/api/gauge', { module: bench.module, gauge: bench.gauge });
      bench.info = info;
      fillValues(info.values, a.changes.map((c) => c.name));
      showPicture(info.version);
    }));
  }
}

wirePointer();
wireLighting();
wireParameter();
enqueue(loadModules);
