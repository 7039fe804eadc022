// The web build's budgets, measured:
//   download  the site's files as a browser fetches them (gzip), against 12 MB for the first
//             playable level (the page loads all the content at once, so that is the whole site)
//   frame     one frame of the gameplay scene in headless Chromium's software renderer
//             (SwiftShader) at 1280x720, the same level and drive as BM_GameplayFrame, against
//             twice that benchmark's wall time on the desktop (Mesa llvmpipe), when given
//
// usage: node bench/web_bench.mjs SITE_DIR [DESKTOP_FRAME_MS]
//   DESKTOP_FRAME_MS: BM_GameplayFrame's wall time ("Time") from build/bin/trailhead_bench on the
//   same machine. Needs tools/web's node modules (npm ci there) and Chromium on PATH or $CHROMIUM.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, '../tools/web');
const { chromium } = createRequire(path.join(web, 'package.json'))('playwright-core');
const { chromiumArgs, findChromium, serve } = await import(path.join(web, 'harness.mjs'));
const site = process.argv[2];
const desktopMs = Number(process.argv[3] || 0);
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node bench/web_bench.mjs SITE_DIR [DESKTOP_FRAME_MS]');
  process.exit(2);
}

// ---- download ----
const MB = 1024 * 1024;
let total = 0;
for (const f of fs.readdirSync(site).filter(f => !f.endsWith('.gz'))) {
  const gz = path.join(site, f + '.gz');
  const size = fs.statSync(fs.existsSync(gz) ? gz : path.join(site, f)).size;
  total += size;
  console.log(`download ${f}: ${(size / MB).toFixed(2)} MB compressed (${(fs.statSync(path.join(site, f)).size / MB).toFixed(2)} MB)`);
}
console.log(`download total: ${(total / MB).toFixed(2)} MB compressed; budget 12 MB: ${total <= 12 * MB ? 'within' : 'OVER'}`);

// ---- frame ----
const server = await serve(site);
const browser = await chromium.launch({
  executablePath: findChromium(), headless: true, args: [...chromiumArgs, '--disable-frame-rate-limit'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const waiters = [];
  page.on('console', m => {
    const t = m.text();
    for (let i = waiters.length - 1; i >= 0; --i) if (waiters[i](t)) waiters.splice(i, 1);
  });
  const get = expr => new Promise(resolve => {
    waiters.push(t => t.startsWith(expr + ' = ') ? (resolve(t.slice(expr.length + 3)), true) : false);
    page.evaluate(l => Module.trailheadConsole(l), 'get ' + expr);
  });
  const send = line => page.evaluate(l => Module.trailheadConsole(l), line);
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  while ((await get('Scene.name')) !== 'MainMenu') await page.waitForTimeout(250);
  // BM_GameplayFrame: parking (mode 0), level 7, past the start delay, driving gently.
  await send('set GameManager.ModeSelected 0');
  await send('set GameManager.LevelSelected 6');
  await send('scene New Scene');
  await page.waitForTimeout(1000);
  while ((await get('UIManager.Panels[0].active')) !== 'true') await page.waitForTimeout(500);
  await send('drive 0.4 0.1');
  await page.waitForTimeout(2000);
  const seconds = Number(process.env.WEB_BENCH_SECONDS || 15);
  const f0 = Number(await get('Time.frameCount'));
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const f1 = Number(await get('Time.frameCount'));
  const ms = (Date.now() - t0) / (f1 - f0);
  console.log(`web frame (SwiftShader, 1280x720, gameplay level 7): ${ms.toFixed(1)} ms over ${f1 - f0} frames`);
  if (desktopMs > 0)
    console.log(`desktop frame (llvmpipe, BM_GameplayFrame): ${desktopMs.toFixed(1)} ms; ` +
                `ratio ${(ms / desktopMs).toFixed(2)}; budget 2x: ${ms <= 2 * desktopMs ? 'within' : 'OVER'}`);
} finally {
  await browser.close();
  server.proc.kill();
}
