// The browser build served on 127.0.0.1 and played in Chromium through its DevTools protocol
// (playwright-core drives the system's Chromium; it downloads no browser of its own).
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves the files of `folder` (and nothing outside it) on a free loopback port.
export async function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(root + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end("not found");
      return;
    }
    response.writeHead(200, {
      "Content-Type": kTypes[path.extname(file)] ?? "application/octet-stream",
      "Content-Length": statSync(file).size,
      "Cache-Control": "no-store",
    });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Chromium from $CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set CHROMIUM to its path");
}

// Headless, with no connections of its own (updates, sync, field trials) on a closed network,
// and WebGL drawn in software where there is no GPU.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--enable-unsafe-swiftshader",
      "--use-angle=swiftshader",
    ],
  });
}

// The page's game, asked through the functions it exports for this.
export const game = {
  // Where a player would touch `target`, in page pixels; null when it is not there.
  async pointOf(page, target) {
    const answer = await page.evaluate(
      (t) => Module.ccall("slidelock_point_of", "string", ["string"], [t]),
      target,
    );
    if (!answer) return null;
    const [x, y] = answer.split(" ").map(Number);
    return { x, y };
  },
  // "" when every `expect` line holds, else what failed.
  check(page, lines) {
    return page.evaluate(
      (l) => Module.ccall("slidelock_check", "string", ["string"], [l]),
      lines,
    );
  },
  // Waits until the lines hold; fails with the last answer after `seconds`.
  async waitFor(page, lines, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    let answer = "";
    do {
      answer = await game.check(page, lines);
      if (answer === "") return;
      await page.waitForTimeout(100);
    } while (Date.now() < end);
    throw new Error(`still not so after ${seconds} s: ${lines}\n${answer}`);
  },
  // A click with the mouse where a player would touch `target`.
  async tap(page, target) {
    const at = await game.pointOf(page, target);
    if (!at) throw new Error(`nothing to tap: ${target}`);
    await page.mouse.click(at.x, at.y);
  },
  async hold(page, target, milliseconds) {
    const at = await game.pointOf(page, target);
    if (!at) throw new Error(`nothing to hold: ${target}`);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.waitForTimeout(milliseconds);
    await page.mouse.up();
  },
};

const kRewards = "Reward Controller/RewardCanvas_Landscape";

// The reward panel offered on arrival (free gold on the menu, a free gun on the list), taken:
// the simulated host plays its video through and the panel goes.
// A panel still opening (it grows into place) may not take the first tap: tapped again.
export async function takeReward(page, panel) {
  for (let attempt = 1; ; ++attempt) {
    await game.tap(page, `${kRewards}/${panel}/GetBtn`);
    try {
      await game.waitFor(page, "expect overlay video true", 3);
      break;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
  await game.waitFor(page, "expect overlay video false");
}

// Whether the reward panel shows.
export async function offered(page, panel) {
  await page.waitForTimeout(500);
  return (await game.check(page, `expect active "${kRewards}/${panel}" true`)) === "";
}

// Opens the page and waits for its first drawn frame; `errors` collects the console's errors
// and the page's uncaught exceptions.
export async function openGame(context, url, errors) {
  const page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 60000 });
  return page;
}
