// The web build played in headless Chromium: the menu appears, a click opens the parking levels
// (the sound is running by then) and a tap starts the first, held keys drive the car towards its
// goal, the autopilot wins the level and its coin payout survives a reload, touches drive the race
// car towards the finish; the saved game exports and imports through the page, the game follows
// the page into portrait, a browser that refuses storage plays on from memory, and the page's
// console shows no error. Prints one line a check and "web: N passed, M failed"; exits 1 on any
// failure.
//
// usage: node tools/web/test.mjs SITE_DIR [OUT_DIR]   (OUT_DIR gets screenshots and the log)
// Chromium is found on PATH, or named by $CHROMIUM.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumArgs, findChromium, serve } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2];
const out = process.argv[3] || path.join(here, '../../build-web/test');
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node tools/web/test.mjs SITE_DIR [OUT_DIR]');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const logFile = fs.createWriteStream(path.join(out, 'console.log'));

// A phone-sized page in landscape.
const viewport = { width: 800, height: 450 };
let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok' : 'not ok'} - ${name}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

// One page of the game with its console collected.
class Game {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.lines = [];
    this.errors = [];
    this.waiters = [];
    page.on('console', m => {
      const text = m.text();
      logFile.write(`[${name}] ${m.type()}: ${text}\n`);
      if (m.type() === 'error') this.errors.push(text);
      this.lines.push(text);
      this.waiters = this.waiters.filter(w => !w(text));
    });
    page.on('pageerror', e => {
      logFile.write(`[${name}] pageerror: ${e}\n`);
      this.errors.push(String(e));
    });
  }
  // Resolves with the first console line (from now on) that matches, or null after `ms`.
  nextLine(re, ms = 20000) {
    return new Promise(resolve => {
      const timer = setTimeout(() => resolve(null), ms);
      this.waiters.push(text => {
        const m = re.exec(text);
        if (!m) return false;
        clearTimeout(timer);
        resolve(m);
        return true;
      });
    });
  }
  // Runs a console command and returns the first output line matching `re`.
  async command(line, re, ms = 20000) {
    const next = this.nextLine(re, ms);
    const sent = await this.page.evaluate(l => Module.trailheadConsole(l), line);
    if (!sent) return null;
    return next;
  }
  async get(expr) {
    const esc = expr.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const m = await this.command('get ' + expr, new RegExp('^(?:' + esc + ' = (.*)|error: .*)$'));
    return m ? m[1] : undefined;
  }
  async coins() {
    const m = await this.command('store get Coins', /^store Coins (?:= (\S+)|absent)/);
    return m ? Number(m[1] || 0) : NaN;
  }
  // Polls `expr` until `want(value)` holds or `ms` pass; the last value read.
  async waitFor(expr, want, ms) {
    const end = Date.now() + ms;
    let v;
    do {
      v = await this.get(expr);
      if (v !== undefined && want(v)) return v;
      await this.page.waitForTimeout(250);
    } while (Date.now() < end);
    return v;
  }
  // Every sprite the last frame drew: [{sprite, x, y, w, h}].
  async pictures() {
    const list = [];
    const collect = text => {
      const m = /^picture: (\S+) (-?\d+) (-?\d+) (\d+) (\d+)$/.exec(text);
      if (m) list.push({ sprite: m[1], x: +m[2], y: +m[3], w: +m[4], h: +m[5] });
      return false;
    };
    this.waiters.push(collect);
    await this.command('pictures', /^picture: /);
    await this.page.waitForTimeout(300);
    this.waiters = this.waiters.filter(w => w !== collect);
    return list;
  }
  async started(ms = 60000) {
    await this.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: ms });
  }
  shot(file) {
    return this.page.screenshot({ path: path.join(out, file) });
  }
}

const centre = p => ({ x: p.x + p.w / 2, y: p.y + p.h / 2 });

const server = await serve(site);
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: chromiumArgs,
});
const games = [];
async function open(name, init) {
  const context = await browser.newContext({ viewport, hasTouch: true });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const game = new Game(page, name);
  games.push(game);
  const t0 = Date.now();
  await page.goto(server.url);
  await game.started();
  game.startMs = Date.now() - t0;
  return game;
}

try {
  // ---- the menu, a level, driving, the payout ----
  const g = await open('play');
  const menu = await g.waitFor('Scene.name', v => v === 'MainMenu', 60000);
  check('the menu appears', menu === 'MainMenu', `game running ${g.startMs} ms after the page opened`);
  await g.page.waitForTimeout(1500);
  await g.shot('menu.png');
  check('a new browser profile starts with no coins', (await g.coins()) === 0);

  const audio = () => g.page.evaluate(() => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    return ctx ? ctx.state : 'none';
  });
  const audioBefore = await audio();
  let pics = await g.pictures();
  const card = pics.findIndex(p => p.sprite === 'mode_parking');
  const play = pics.slice(card).find(p => p.sprite === 'icon_play');
  check('the parking card has its play button', card >= 0 && !!play);
  if (play) {
    const c = centre(play);
    await g.page.mouse.click(c.x, c.y);
  }
  await g.page.waitForTimeout(1500);
  const audioAfter = await audio();
  // Headless Chromium lets pages play without a gesture, so only the state after one is checked.
  check('sound plays after the first click', audioAfter === 'running', `audio ${audioBefore}, then ${audioAfter}`);
  pics = await g.pictures();
  const level1 = pics.find(p => p.sprite === 'level_open');
  check('a click opens the parking levels', !!level1);
  if (level1) {
    const c = centre(level1);
    await g.page.touchscreen.tap(c.x, c.y);
  }
  const scene = await g.waitFor('Scene.name', v => v === 'New Scene', 20000);
  check('a tap on level 1 starts the parking level', scene === 'New Scene');
  const driving = await g.waitFor('UIManager.Panels[0].active', v => v === 'true', 60000);
  check('the level hands over the car', driving === 'true');
  await g.shot('level.png');

  const metres = async () => parseInt(await g.get('GoalPointer.distanceText.text'), 10);
  const before = await metres();
  await g.page.locator('#canvas').focus();
  await g.page.keyboard.down('ArrowUp');
  const speed = await g.waitFor('CarController.speed', v => Number(v) > 5, 30000);
  await g.page.waitForTimeout(1500);
  await g.page.keyboard.up('ArrowUp');
  const after = await metres();
  check('held keys drive the car towards its goal', Number(speed) > 5 && after < before,
        `${before} m to go, then ${after} m at ${Number(speed).toFixed(1)} km/h`);
  await g.shot('driving.png');

  // The autopilot follows the level's route from its start: the level again, fresh.
  await g.command('scene New Scene', /./, 2000);
  await g.page.waitForTimeout(1000);
  const again = await g.waitFor('UIManager.Panels[0].active', v => v === 'true', 60000);
  check('the level starts again', again === 'true');
  await g.command('autopilot goal', /./, 2000);
  const won = await g.waitFor('UIManager.Panels[2].active', v => v === 'true', 180000);
  check('the autopilot parks the car and the level is won', won === 'true');
  await g.shot('won.png');
  const coins = await g.coins();
  check('the win pays coins', coins > 0, `${coins} coins`);
  const saved = await g.page.evaluate(() => Module.trailheadSaved());
  check('the saved game reaches browser storage', saved === true);

  await g.page.reload();
  await g.started();
  await g.waitFor('Scene.name', v => v === 'MainMenu', 60000);
  const kept = await g.coins();
  check('the payout survives a reload', coins > 0 && kept === coins, `${kept} coins after the reload`);

  // ---- touches drive the race car: the throttle hint's button, then the gas pedal ----
  await g.command('scene Race', /./, 2000);
  const hint = await g.waitFor('RacingModeTutorial.tutorialPanels[0].active', v => v === 'true', 60000);
  const start = Number(await g.get('GameHandler.playerDistance'));
  pics = await g.pictures();
  const gotIt = pics.find(p => p.sprite === 'icon_check');
  if (gotIt) await g.page.touchscreen.tap(centre(gotIt).x, centre(gotIt).y);
  const racing = await g.waitFor('GameHandler.isGameStart', v => v === 'true', 30000);
  check('the race starts after a tap on the throttle hint', hint === 'true' && !!gotIt && racing === 'true');
  pics = await g.pictures();
  const pedal = pics.find(p => p.sprite === 'icon_pedal');
  if (pedal) await g.page.touchscreen.tap(centre(pedal).x, centre(pedal).y);
  const left = Number(await g.waitFor('GameHandler.playerDistance', v => Number(v) < start - 20, 30000));
  check('touches on the gas pedal drive the car towards the finish', !!pedal && left < start - 20,
        `${start.toFixed(0)} m to go, then ${left.toFixed(0)} m`);
  await g.shot('race.png');

  // ---- export, then import into another browser profile ----
  const exported = await g.page.evaluate(() => {
    const r = Module.trailheadExportSave();
    return r.ok ? Array.from(r.data.slice(0, 16)).map(c => String.fromCharCode(c)).join('') + '|' + r.data.length
                : 'error: ' + r.error;
  });
  check('the saved game exports as one SQLite file', exported.startsWith('SQLite format 3'), exported.split('|')[1] + ' bytes');
  const bytes = await g.page.evaluate(() => Array.from(Module.trailheadExportSave().data));

  const other = await open('import');
  await other.waitFor('Scene.name', v => v === 'MainMenu', 60000);
  const refused = await other.page.evaluate(() => Module.trailheadImportSave(new Uint8Array([1, 2, 3])));
  check('a file that is not a saved game is refused', refused.ok === false, refused.error);
  const reload = other.page.waitForEvent('load', { timeout: 30000 });
  const imported = await other.page.evaluate(b => Module.trailheadImportSave(new Uint8Array(b)), bytes);
  await reload.catch(() => {});
  await other.started();
  await other.waitFor('Scene.name', v => v === 'MainMenu', 60000);
  const importedCoins = await other.coins();
  check('an imported save replaces the progress', imported.ok && importedCoins === coins, `${importedCoins} coins`);

  // ---- the canvas follows the page: turned to portrait, the menu lays out for the new size ----
  await other.page.setViewportSize({ width: 450, height: 800 });
  await other.page.waitForTimeout(1500);
  const backdrop = (await other.pictures()).find(p => p.sprite === 'menu_background');
  check('the game follows the page to portrait', !!backdrop && backdrop.w === 450 && backdrop.h === 800,
        backdrop ? `the menu drawn ${backdrop.w}x${backdrop.h}` : 'no menu drawn');
  await other.shot('portrait.png');

  // ---- a browser that refuses storage ----
  const noStore = await open('no storage', () => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const notice = noStore.nextLine(/no saved game can be written/, 30000);
  await noStore.waitFor('Scene.name', v => v === 'MainMenu', 60000);
  check('without storage the game plays from memory', !!(await notice) || noStore.lines.some(l => /no saved game can be written/.test(l)));
  const unsaved = await noStore.command('store set Coins int 42', /was not saved|^error/);
  check('a write says it was not saved', !!unsaved && /was not saved/.test(unsaved.input), unsaved && unsaved.input);
  check('and the game keeps the value for the visit', (await noStore.coins()) === 42);
  await noStore.page.waitForTimeout(1000);
  await noStore.shot('no-storage.png');

  for (const game of games)
    check(`the ${game.name} page's console shows no error`, game.errors.length === 0, game.errors.slice(0, 3).join(' | '));
} catch (e) {
  check('the run completes', false, String(e && e.stack || e));
} finally {
  await browser.close().catch(() => {});
  server.proc.kill();
  logFile.end();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
