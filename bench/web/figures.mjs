// The browser build's figures beside the desktop's: what a player downloads (gzip), how long
// the page takes from navigation to its first drawn frame on a local server in headless
// Chromium, and how long a frame takes while the AK-47 fires, against the desktop build's
// firing frame (its engine frame, bench_gun_frame, plus its drawn frame, bench_render).
// Goals: at most 6 MB to download (the wasm at most 1.5 MB), 2 s to the first frame, and a
// firing frame at most twice the desktop's.
//   node bench/web/figures.mjs BUILD/web [DESKTOP_BUILD]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { game, launch, offered, openGame, serve, takeReward } from "../../tests/web/browser.mjs";

const [webDir, desktopBuild] = process.argv.slice(2);
if (!webDir) {
  console.error("usage: node bench/web/figures.mjs BUILD/web [DESKTOP_BUILD]");
  process.exit(2);
}
const kLoads = 5;
const kFiringMilliseconds = 2500;

function megabytes(bytes) {
  return (bytes / 1048576).toFixed(2) + " MB";
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A goal missed is said, not failed: the figures depend on the machine (a graphics card or
// none, other work on it), so they are read, not gated on.
function goal(name, value, limit, text) {
  const met = value <= limit;
  console.log(`${name}: ${text} (goal ${met ? "met" : "MISSED"})`);
}

// Transfer sizes: each file as a server would send it gzipped.
let total = 0;
let wasm = 0;
for (const file of readdirSync(webDir).sort()) {
  const bytes = readFileSync(path.join(webDir, file));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  if (file.endsWith(".wasm")) wasm = gzipped;
  console.log(`  ${file}: ${megabytes(bytes.length)}, gzip ${megabytes(gzipped)}`);
}
goal("transfer, gzip", total, 6 * 1048576, megabytes(total));
goal("wasm, gzip", wasm, 1.5 * 1048576, megabytes(wasm));

const server = await serve(webDir);
const browser = await launch();
try {
  // Load to first drawn frame, each time in a fresh profile (nothing cached or stored).
  const loads = [];
  for (let i = 0; i < kLoads; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await openGame(context, server.url, []);
    loads.push(await page.evaluate(() => Module.firstFrameAt));
    await context.close();
  }
  goal(
    "load to first frame",
    median(loads),
    2000,
    `median ${median(loads).toFixed(0)} ms of ${kLoads} (${loads.map((t) => t.toFixed(0)).join(", ")})`,
  );

  // Firing: the time each frame's work takes (the engine's step and its drawing), measured
  // around every iteration of the browser's main loop while the fire button is held.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, server.url, []);
  await game.waitFor(page, "expect scene == MainMenu", 30);
  if (await offered(page, "FreeGoldReward")) await takeReward(page, "FreeGoldReward");
  await game.tap(page, "Canvas/Menu Panel/Start");
  await game.waitFor(page, "expect scene == Main");
  if (await offered(page, "FreeUnlockReward")) await takeReward(page, "FreeUnlockReward");
  await game.tap(page, "Canvas/Guns/Ak47 Button");
  await game.waitFor(page, "expect scene == ak47");
  await page.waitForTimeout(1500);
  await page.evaluate(() => {
    window.frameTimes = [];
    let start = 0;
    Module.preMainLoop = () => {
      start = performance.now();
    };
    Module.postMainLoop = () => window.frameTimes.push(performance.now() - start);
  });
  await game.hold(page, "Controls/Fire Button", kFiringMilliseconds);
  const times = await page.evaluate(() => window.frameTimes);
  const fired = await game.check(page, `expect "ak47 parts" Shot.countt < 30`);
  if (fired !== "") throw new Error("the AK-47 did not fire: " + fired);
  const browserMean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(
    `firing frame in the browser: mean ${browserMean.toFixed(2)} ms, median ` +
      `${median(times).toFixed(2)} ms, longest ${Math.max(...times).toFixed(2)} ms over ` +
      `${times.length} frames`,
  );
  await context.close();

  if (desktopBuild) {
    // One Google Benchmark case of the desktop build, its counters as it wrote them.
    const counters = (program, filter) => {
      const out = path.join(mkdtempSync(path.join(os.tmpdir(), "slidelock-bench-")), "out.json");
      execFileSync(
        path.join(desktopBuild, "bench", program),
        [`--benchmark_filter=${filter}`, `--benchmark_out=${out}`, "--benchmark_out_format=json"],
        { stdio: "ignore" },
      );
      const found = JSON.parse(readFileSync(out, "utf8")).benchmarks;
      if (!found.length) throw new Error(`${program} has no case ${filter}`);
      return found[0];
    };
    // The engine's frame with the trigger held, and the drawn firing frame, at 1280 x 720.
    const engine = counters("bench_gun_frame", "^GunFrame/ak47$").frame_ns / 1e6;
    const drawn = counters("bench_render", "^BM_FiringFrame/ak47/").mean_ms;
    const desktop = engine + drawn;
    console.log(
      `firing frame on the desktop: ${desktop.toFixed(2)} ms (engine ${engine.toFixed(2)} ms, ` +
        `drawing ${drawn.toFixed(2)} ms)`,
    );
    goal(
      "firing frame, browser / desktop",
      browserMean / desktop,
      2,
      `${(browserMean / desktop).toFixed(2)}x`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
