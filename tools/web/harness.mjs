// What the browser test and the web benchmark share: the site served on loopback and the
// Chromium to open it in.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// serve.py on a free loopback port: {url, proc}.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(here, 'serve.py'), '--port', '0', site],
                    { env: { ...process.env, TRAILHEAD_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.on('data', d => {
      const m = /on (http:\/\/\S+)/.exec(d.toString());
      if (m) resolve({ url: m[1], proc: p });
    });
    p.on('exit', code => reject(new Error('serve.py exited with ' + code)));
  });
}

// Chromium from $CHROMIUM or PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (set $CHROMIUM)');
}

// Headless with WebGL2 through SwiftShader, and none of the browser's own network traffic.
export const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                             '--disable-background-networking', '--disable-component-update',
                             '--no-first-run'];
