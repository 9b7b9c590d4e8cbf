// The cockpit view: every window of the panel configuration as the pilot
// opens it, the virtual cockpit's textures on a tab of their own, one cell
// table for the whole cockpit, and the zoom shared with the gauge view.
// Requests go through the gauge view's queue (workbench.js), one at a time.
'use strict';

const cockpit = {
  tab: 'gauges', info: null, state: null, cells: [], loaded: false,
  waiting: null, held: null, hovered: null,
};

// --- tabs and zoom ---------------------------------------------------------------------------

function showTab(tab) {
  cockpit.tab = tab;
  for (const b of document.querySelectorAll('#tabs button')) b.classList.toggle('chosen', b.dataset.tab === tab);
  $('layout').hidden = tab !== 'gauges';
  $('cockpit').hidden = tab === 'gauges';
  if (tab !== 'gauges') enqueue(loadCockpit);
}

function applyZoom() {
  const zoom = $('zoom').value;
  document.body.classList.toggle('fit', zoom === 'fit');
  const scale = Number(zoom);
  const img = $('picture');
  if (zoom === 'fit') {
    img.style.width = '';
  } else if (bench.info) {
    img.style.width = `${Math.round(bench.info.width * scale)}px`;
  }
  for (const fig of document.querySelectorAll('#cockpit-stage figure')) {
    const w = cockpit.info.windows[Number(fig.dataset.index)];
    fig.querySelector('img').style.width = zoom === 'fit' ? '' : `${Math.round(w.pixel_width * scale)}px`;
  }
}

// --- windows ------------------------------------------------------------------------------------

async function loadCockpit() {
  if (!cockpit.loaded) {
    say('reading the panel configuration\u2026');
    const info = await get('/api/cockpit', {});
    cockpit.info = info;
    cockpit.loaded = true;
    $('cockpit-file').textContent = `Panel configuration: ${info.file}`;
    const list = $('window-list');
    list.textContent = '';
    for (const w of info.windows) {
      if (w.vcockpit) continue;
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.index = w.index;
      if (w.ident !== null) b.dataset.ident = w.ident;
      b.textContent = w.title || w.label;
      b.title = `${w.label}, ident ${w.ident}: open or close`;
      b.addEventListener('click', () => enqueue(async () => {
        const open = !cockpit.state.windows[w.index].open;
        const r = await post('/api/cockpit/open', { window: String(w.index), open });
        logCockpit(`${open ? 'open' : 'close'} ${w.title}`, r.changes);
        took_cockpit(r);
      }));
      list.append(b);
    }
    const states = $('state');
    states.textContent = '';
    const none = new Option('choose\u2026', '', true, true);
    none.disabled = true;
    states.append(none, ...info.states.map((name) => new Option(name, name)));
    $('state-box').hidden = info.states.length === 0;
    say('');
    took_cockpit(info);
  }
  await loadCells([]);
  layout();
}

// The figures the tab shows: the open windows, or every texture.
function layout() {
  const stage = $('cockpit-stage');
  const wanted = cockpit.info.windows.filter((w) => (cockpit.tab === 'vcockpit' ? w.vcockpit :
    !w.vcockpit && cockpit.state.windows[w.index].open));
  const keep = new Set(wanted.map((w) => String(w.index)));
  for (const fig of [...stage.querySelectorAll('figure')])
    if (!keep.has(fig.dataset.index)) fig.remove();
  for (const w of wanted) {
    let fig = stage.querySelector(`figure[data-index="${w.index}"]`);
    if (!fig) {
      fig = document.createElement('figure');
      fig.dataset.index = w.index;
      if (w.ident !== null) fig.dataset.ident = w.ident;
      const caption = document.createElement('figcaption');
      caption.textContent = w.vcockpit ? `${w.label} (${w.pixel_width}\u00d7${w.pixel_height})` :
        `${w.title} (${w.label}, ${w.width}\u00d7${w.height})`;
      const img = document.createElement('img');
      img.alt = w.label;
      img.draggable = false;
      img.width = w.pixel_width;
      img.height = w.pixel_height;
      wireWindowPointer(img, w);
      fig.append(caption, img);
      stage.append(fig);
    }
    showWindow(fig.querySelector('img'), w.index);
  }
  for (const b of document.querySelectorAll('#window-list button'))
    b.classList.toggle('open', cockpit.state.windows[Number(b.dataset.index)].open);
  applyZoom();
}

function showWindow(img, index) {
  const version = String(cockpit.state.windows[index].version) + ':' + cockpit.state.light;
  if (img.dataset.version === version) return;
  img.dataset.version = version;
  img.onload = () => { img.dataset.loaded = version; };
  img.src = `/api/cockpit/picture?${new URLSearchParams({ window: index, v: version })}`;
}

function took_cockpit(r) {
  cockpit.state = r;
  if (cockpit.tab !== 'gauges') layout();
  const changed = (r.changes || []).filter((c) => c.kind === 'cell').map((c) => c.name);
  if (changed.length) markCells(changed);
  return r;
}

// --- pointer --------------------------------------------------------------------------------------

function windowPoint(e, img, w) {
  const box = img.getBoundingClientRect();
  const x = Math.min(w.width - 1, Math.max(0, Math.floor((e.clientX - box.left) * w.width / box.width)));
  const y = Math.min(w.height - 1, Math.max(0, Math.floor((e.clientY - box.top) * w.height / box.height)));
  const stage = $('cockpit-stage').getBoundingClientRect();
  return { x, y, px: e.clientX - stage.left + $('cockpit-stage').scrollLeft,
           py: e.clientY - stage.top + $('cockpit-stage').scrollTop };
}

function cockpitAct(index, event, at) {
  const params = { window: String(index), event };
  if (at) Object.assign(params, { x: at.x, y: at.y });
  return post('/api/cockpit/pointer', params).then((r) => {
    took_cockpit(r);
    if (r.changes.length || event === 'click' || event === 'press')
      logCockpit(`${event}${at ? ` ${at.x},${at.y}` : ''} on ${r.gauge || 'no gauge'}`, r.changes);
    const tip = $('cockpit-tip');
    if (at && r.tooltip) {
      tip.textContent = r.tooltip;
      tip.style.left = `${at.px + 14}px`;
      tip.style.top = `${at.py + 18}px`;
      tip.hidden = false;
    } else {
      tip.hidden = true;
    }
    if (r.changes.some((c) => c.kind === 'cell')) return loadCells(r.changes.map((c) => c.name));
    return r;
  });
}

function wireWindowPointer(img, w) {
  img.addEventListener('pointermove', (e) => {
    const at = windowPoint(e, img, w);
    const event = cockpit.held === w.index ? 'drag' : 'move';
    if (cockpit.waiting && cockpit.waiting.event === event && cockpit.waiting.index === w.index) {
      cockpit.waiting.at = at;
      return;
    }
    const job = { index: w.index, event, at };
    cockpit.waiting = job;
    enqueue(() => {
      if (cockpit.waiting === job) cockpit.waiting = null;
      return cockpitAct(job.index, job.event, job.at);
    });
  });
  img.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    e.preventDefault();
    img.setPointerCapture(e.pointerId);
    cockpit.waiting = null;
    cockpit.held = w.index;
    const at = windowPoint(e, img, w);
    enqueue(() => cockpitAct(w.index, 'press', at));
  });
  const up = (e) => {
    if (cockpit.held !== w.index) return;
    cockpit.held = null;
    cockpit.waiting = null;
    const at = windowPoint(e, img, w);
    enqueue(() => cockpitAct(w.index, 'release', at));
  };
  img.addEventListener('pointerup', up);
  img.addEventListener('pointercancel', up);
  img.addEventListener('pointerleave', () => {
    if (cockpit.held !== null) return;
    cockpit.waiting = null;
    $('cockpit-tip').hidden = true;
    enqueue(() => cockpitAct(w.index, 'leave', null));
  });
}

// --- cells and log ------------------------------------------------------------------------------------

async function loadCells(changed) {
  const r = await get('/api/cockpit/cells', {});
  const body = document.querySelector('#all-cells tbody');
  if (body.children.length !== r.cells.length) {
    body.textContent = '';
    for (const c of r.cells) {
      const tr = document.createElement('tr');
      tr.dataset.key = c.name;
      const name = document.createElement('td');
      name.textContent = c.name + (c.lighting ? ' (lighting)' : '');
      const type = document.createElement('td');
      type.textContent = c.type;
      const value = document.createElement('td');
      const input = document.createElement('input');
      input.name = c.name;
      input.setAttribute('aria-label', `value of ${c.name}`);
      input.addEventListener('keydown', (e) => { if (e.key === 'Enter') input.blur(); });
      input.addEventListener('change', () => enqueue(async () => {
        const a = await post('/api/cockpit/value', { name: c.name, value: input.value.trim() });
        logCockpit(a.action, a.changes);
        took_cockpit(a);
        await loadCells(a.changes.map((x) => x.name));
      }));
      value.append(input);
      tr.append(name, type, value);
      body.append(tr);
    }
    filterCells();
  }
  const values = new Map(r.cells.map((c) => [c.name, c.value]));
  for (const tr of body.children) {
    const input = tr.querySelector('input');
    const v = values.get(tr.dataset.key);
    if (document.activeElement !== input) input.value = v === null || v === undefined ? '' : String(v);
  }
  if (changed.length) markCells(changed);
  return r;
}

function markCells(changed) {
  for (const tr of document.querySelectorAll('#all-cells tbody tr')) tr.classList.toggle('changed', changed.includes(tr.dataset.key));
}

function filterCells() {
  const words = $('cell-filter').value.trim().toLowerCase();
  for (const tr of document.querySelectorAll('#all-cells tbody tr'))
    tr.hidden = words !== '' && !tr.dataset.key.toLowerCase().includes(words);
}

function logCockpit(action, changes) {
  const li = document.createElement('li');
  const what = document.createElement('b');
  what.textContent = action;
  li.append(what, ': ', changes && changes.length ? changes.map((c) => c.text).join('; ') : 'nothing');
  const list = $('cockpit-log');
  list.prepend(li);
  while (list.children.length > LOG_LENGTH) list.lastChild.remove();
}

// A flight state: every cell it gives, and its lighting level, in the whole
// cockpit.
async function chooseState(name) {
  const r = await post('/api/cockpit/state', { name });
  setLightButtons(r.light);
  logCockpit(`state ${name}`, r.changes);
  took_cockpit(r);
  await loadCells(r.changes.filter((c) => c.kind === 'cell').map((c) => c.name));
}

// --- wiring ----------------------------------------------------------------------------------------

for (const b of document.querySelectorAll('#tabs button')) b.addEventListener('click', () => showTab(b.dataset.tab));
$('zoom').addEventListener('change', applyZoom);
$('cell-filter').addEventListener('input', filterCells);
$('state').addEventListener('change', () => {
  const name = $('state').value;
  if (name) enqueue(() => chooseState(name));
});
// After the gauge view's handler has set the level: the windows again.
for (const r of document.querySelectorAll('#lighting input'))
  r.addEventListener('change', () => enqueue(async () => {
    if (!cockpit.loaded) return;
    took_cockpit(await get('/api/cockpit', {}));
    await loadCells([]);
  }));
document.body.classList.add('fit');
if (location.hash === '#cockpit' || location.hash === '#vcockpit') showTab(location.hash.slice(1));
