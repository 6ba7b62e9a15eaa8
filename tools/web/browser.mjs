// Drives headless Chromium over the DevTools protocol (Node 20, run with
// --experimental-websocket): opens the web build's page, streams its
// console to standard output, and waits for what a test asks.
//
//   node --experimental-websocket browser.mjs CHECK URL PROFILE [SHOT.png]
//
// CHECK is one of
//   story   the page plays until the autoplay summary line; fails on a
//           exception that stops the game or when it takes too long; the
//           frame rate is measured for 8 s while the stream is live
//           (run it as `taskset -c 0,1 tools/web/test.sh OUT` for two cores)
//   home    the page runs until its first scene is up, then a screenshot
//           is written to SHOT.png and must not be one flat colour; the
//           frame rate of the next seconds is measured
// Prints "browser: ..." lines with the figures; exits 1 on a failed check.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const [check, url, profile, shotPath] = process.argv.slice(2);
const limitSeconds = Number(process.env.STREAMER_BROWSER_LIMIT || 600);
if (!['story', 'home'].includes(check) || !url || !profile) {
  console.error('usage: browser.mjs story|home URL PROFILE [SHOT.png]');
  process.exit(2);
}

const chromium = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
  '--autoplay-policy=no-user-gesture-required', '--window-size=540,960', 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });
const fail = (why) => {
  console.error(`browser: FAILED: ${why}`);
  chromium.kill('SIGTERM');
  process.exit(1);
};
setTimeout(() => fail(`no result after ${limitSeconds} s`), limitSeconds * 1000).unref();

const endpoint = await new Promise((resolve, reject) => {
  let text = '';
  chromium.stderr.on('data', (chunk) => {
    text += chunk;
    const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
    if (found) resolve(found[1]);
  });
  chromium.on('exit', (code) => reject(new Error(`chromium exited (${code}): ${text.slice(-2000)}`)));
}).catch((e) => fail(e.message));

// The page's own socket: the first page target of the browser.
const port = new URL(endpoint).port;
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const page = targets.find((t) => t.type === 'page');
const socket = new WebSocket(page.webSocketDebuggerUrl);
await new Promise((resolve) => socket.addEventListener('open', resolve));
let nextId = 1;
const pending = new Map();
const listeners = [];
socket.addEventListener('message', (event) => {
  const message = JSON.parse(event.data);
  if (message.id && pending.has(message.id)) {
    const { resolve, reject } = pending.get(message.id);
    pending.delete(message.id);
    message.error ? reject(new Error(message.error.message)) : resolve(message.result);
  } else if (message.method) {
    for (const listen of listeners) listen(message);
  }
});
const send = (method, params = {}) => new Promise((resolve, reject) => {
  const id = nextId++;
  pending.set(id, { resolve, reject });
  socket.send(JSON.stringify({ id, method, params }));
});

const lines = [];
let lineWaiter = null;
listeners.push((message) => {
  if (message.method === 'Runtime.consoleAPICalled') {
    const text = message.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
    console.log(`page: ${text}`);
    lines.push(text);
    if (lineWaiter) lineWaiter();
  } else if (message.method === 'Runtime.exceptionThrown') {
    const details = message.params.exceptionDetails;
    const text = details.exception?.description || details.text;
    console.log(`page exception: ${text}`);
    if (!/unwind|ExitStatus|exit\(/.test(text)) fail(`the page threw: ${text}`);
  }
});
const waitForLine = (pattern) => new Promise((resolve) => {
  const look = () => {
    const found = lines.find((l) => pattern.test(l));
    if (found) {
      lineWaiter = null;
      resolve(found);
    }
  };
  lineWaiter = look;
  look();
});
const evaluate = async (expression) => {
  const result = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  if (result.exceptionDetails) throw new Error(result.exceptionDetails.text);
  return result.result.value;
};

await send('Runtime.enable');
await send('Page.enable');
await send('Page.navigate', { url });
// Start to first frame: from the navigation to the first frame after main.
const firstFrame = await evaluate(`new Promise((resolve) => {
  const look = () => (typeof Module !== 'undefined' && Module.calledRun)
    ? requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))
    : setTimeout(look, 20);
  look();
})`);
console.log(`browser: start to first frame ${(firstFrame / 1000).toFixed(2)} s`);
const transfer = await evaluate(`performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
  .reduce((sum, e) => sum + (e.transferSize || 0), 0)`);
console.log(`browser: transferred ${(transfer / 1048576).toFixed(2)} MB`);

// Frames the page shows a second, over `seconds`.
const frameRate = (seconds) => evaluate(`new Promise((resolve) => {
  let frames = 0; const start = performance.now();
  const tick = (now) => { frames++; if (now - start < ${seconds * 1000}) requestAnimationFrame(tick);
    else resolve(frames * 1000 / (now - start)); };
  requestAnimationFrame(tick);
})`);

// What draws the page: the canvas's pixels and its place, and the rasteriser.
// Without a GPU (SwiftShader) the game keeps the canvas within 360x640
// pixels (engine/web/WebCanvas.h); a bigger one means it did not notice.
const describeCanvas = async () => {
  const [width, height, cssWidth, cssHeight, rasteriser] = await evaluate(`(() => {
    const c = document.getElementById('canvas'); const gl = Module.ctx;
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return [c.width, c.height, c.clientWidth, c.clientHeight, info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?'];
  })()`);
  console.log(`browser: canvas ${width}x${height} pixels shown at ${cssWidth}x${cssHeight}, drawn by ${rasteriser}`);
  if (/SwiftShader/i.test(rasteriser) && width * height > 360 * 640 * 1.01) fail('the canvas is not kept small on SwiftShader');
};

if (check === 'story') {
  // The stream is live a few seconds after the bot presses go-live.
  await new Promise((resolve) => setTimeout(resolve, 15000));
  const liveFps = await frameRate(8);
  console.log(`browser: ${liveFps.toFixed(1)} frames a second during the story (${(1000 / liveFps).toFixed(1)} ms a frame)`);
  await describeCanvas();
  const live = await waitForLine(/^story '/);
  console.log(`browser: ${live}`);
  const summary = await waitForLine(/^Autoplay: \d+ of \d+ stories played/);
  if (!/^Autoplay: (\d+) of \1 stories played/.test(summary)) fail(`the bot did not finish: ${summary}`);
} else {
  await waitForLine(/Loaded scene '/);
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const shot = await send('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(shot.data, 'base64');
  writeFileSync(shotPath, png);
  const colours = distinctColours(png);
  console.log(`browser: screenshot ${shotPath}, ${colours} colours`);
  if (colours < 2) fail('the screenshot is one flat colour');
  const fps = await frameRate(5);
  console.log(`browser: ${fps.toFixed(1)} frames a second`);
}
socket.close();
// The profile is read again by the next start: the browser writes it out as it closes.
const closed = new Promise((resolve) => chromium.on('exit', resolve));
chromium.kill('SIGTERM');
await closed;
process.exit(0);

// Distinct colours of an 8-bit RGB(A) PNG (what Chromium writes), up to 1000.
function distinctColours(png) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += length + 12;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width && seen.size < 1000; x += 7) seen.add(row.readUIntBE(x * channels, 3));
    row.copy(previous);
  }
  return seen.size;
}
