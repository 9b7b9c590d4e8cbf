// What the browser tests share: the workbench served by `korvan-panel serve`
// (KORVAN_PANEL) on the loopback address, and headless Chromium (CHROMIUM)
// with one page on it.
import { spawn } from 'node:child_process';

const puppeteer = await import('puppeteer-core').then((m) => m.default, () => {
  throw new Error('puppeteer-core is missing: tools/build-all.sh installs it (npm ci in tests/browser)');
});

// The first look at a gauge or window can take seconds on a busy machine.
export const WAIT_MS = 45000;

function startServer(panel) {
  return new Promise((resolve, reject) => {
    const server = spawn(panel, ['serve'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ server, url: m[0] });
    });
    server.stderr.on('data', (d) => { err += d; });
    server.on('exit', (code) => reject(new Error(`korvan-panel serve ended (${code}): ${err}`)));
    setTimeout(() => reject(new Error(`no address printed: ${out} ${err}`)), WAIT_MS).unref();
  });
}

// Serves the workbench and opens a page of that size in the browser. The page's
// script errors are collected in `pageErrors`; `close()` ends both.
export async function openWorkbench(viewport) {
  const panel = process.env.KORVAN_PANEL;
  if (!panel) throw new Error('KORVAN_PANEL names the korvan-panel binary');
  const { server, url } = await startServer(panel);
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  let browser;
  const close = async () => {
    if (browser) await browser.close();
    server.removeAllListeners('exit');
    server.kill();
  };
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: [...(root ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-dev-shm-usage'],
    });
    const page = await browser.newPage();
    await page.setViewport(viewport);
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(e.message));
    return { url, page, pageErrors, close };
  } catch (e) {
    await close();
    throw e;
  }
}
