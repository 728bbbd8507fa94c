// Plays the browser build as a player would, in headless Chromium: the page loads with no
// error, the start-up chain reaches the main menu, the AK-47 fires from a held button, a hidden
// tab pauses the game, a part equipped before a reload is still equipped after it, with the gold
// it had (plus what the menu's free gold pays, the one way past it), and a portrait window
// letterboxes the picture. Each step's
// screenshot must show a picture, not a blank canvas.
// SLIDELOCK_WEB_DIR names the built page (BUILD/web); screenshots go to SLIDELOCK_WEB_SHOTS.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

import { game, launch, offered, openGame, serve, takeReward } from "./browser.mjs";

const webDir = process.env.SLIDELOCK_WEB_DIR;
const shotsDir = process.env.SLIDELOCK_WEB_SHOTS ?? path.join(os.tmpdir(), "slidelock-web-shots");

// Colours in a sample of the screenshot's pixels: a blank canvas has one.
async function colours(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) {
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return seen.size;
  }, png.toString("base64"));
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  writeFileSync(path.join(shotsDir, name), png);
  assert.ok((await colours(page, png)) > 20, `${name} shows a picture`);
}

// The gold the game has stored, from its preference file on the page's storage.
function storedGold(page) {
  return page.evaluate(() => {
    const text = new TextDecoder().decode(Module.FS.readFile("/persist/preferences.json"));
    return JSON.parse(text).Gold ?? 0;
  });
}

// Past the advertisement the simulated ad network shows on some arrivals at the gun list.
async function closeAnyAdvertisement(page) {
  if ((await game.check(page, "expect overlay ad true")) === "") {
    await game.tap(page, "Overlay Screens/Advertisement/Close");
    await game.waitFor(page, "expect overlay ad false");
  }
}

// The page as the browser shows it when its tab is hidden or shown again.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", {
      value: h ? "hidden" : "visible",
      configurable: true,
    });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("the browser build plays, fires and keeps what was equipped across a reload", async () => {
  assert.ok(webDir, "SLIDELOCK_WEB_DIR names the built page");
  mkdirSync(shotsDir, { recursive: true });
  const server = await serve(webDir);
  const browser = await launch();
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await openGame(context, server.url, errors);
    const logs = [];
    page.on("console", (message) => logs.push(message.text()));

    await game.waitFor(page, "expect scene == MainMenu", 30);
    await page.waitForTimeout(500);
    await screenshot(page, "01-main-menu.png");

    await takeReward(page, "FreeGoldReward");
    await game.tap(page, "Canvas/Menu Panel/Start");
    await game.waitFor(page, "expect scene == Main");
    await closeAnyAdvertisement(page);
    await screenshot(page, "02-guns.png");
    await takeReward(page, "FreeUnlockReward");

    await game.tap(page, "Canvas/Guns/Ak47 Button");
    await game.waitFor(page, "expect scene == ak47");
    await game.waitFor(page, `expect "ak47 parts" Shot.countt == 30`);
    await page.waitForTimeout(1500);
    await game.hold(page, "Controls/Fire Button", 800);
    await game.waitFor(page, `expect "ak47 parts" Shot.countt < 30`, 5);
    await screenshot(page, "03-ak47-fired.png");

    // A hidden tab pauses the game, as minimising does on the desktop, and showing it again
    // plays on.
    await page.evaluate(() => {
      window.framesRun = 0;
      Module.postMainLoop = () => ++window.framesRun;
    });
    await setHidden(page, true);
    const framesWhenHidden = await page.evaluate(() => window.framesRun);
    await page.waitForTimeout(600);
    assert.equal(await page.evaluate(() => window.framesRun), framesWhenHidden, "no frame hidden");
    await setHidden(page, false);
    await page.waitForFunction((n) => window.framesRun > n + 10, framesWhenHidden);
    assert.ok(logs.some((line) => line.includes("hidden: paused")), "said it paused");

    await game.tap(page, "Build Button");
    await game.waitFor(page, `expect "Build Controller" BuildController.isBuilding == true`);
    await game.tap(page, "Build Controller/Categories/Muzzle Category");
    await page.waitForTimeout(500);
    // The first tap pages to the tile, the second equips it.
    const tile = "Build Controller/Muzzle List/Viewport/Content/Compensator";
    await game.tap(page, tile);
    await page.waitForTimeout(1500);
    await game.tap(page, tile);
    await game.waitFor(page, `expect active "ak47 parts/pivot/recoil/compensator" true`);
    await game.waitFor(page, `expect active "Build Controller/Muzzle List/Equipped" true`);
    await screenshot(page, "04-compensator.png");

    await game.tap(page, "Controls/Back Button");
    await game.waitFor(page, "expect scene == Main");
    await closeAnyAdvertisement(page);
    const gold = await storedGold(page);
    await game.waitFor(page, `expect "Canvas/Gold/Count" Text.text == ${gold}`);
    await page.waitForFunction(() => !Module.slidelockStorage.pending(), null, { timeout: 10000 });

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, {
      timeout: 60000,
    });
    await game.waitFor(page, "expect scene == MainMenu", 30);
    // The menu's free gold has no way past but its video, which pays 500.
    let goldNow = gold;
    if (await offered(page, "FreeGoldReward")) {
      await takeReward(page, "FreeGoldReward");
      goldNow += 500;
    }
    await game.tap(page, "Canvas/Menu Panel/Start");
    await game.waitFor(page, "expect scene == Main");
    await closeAnyAdvertisement(page);
    await game.waitFor(page, `expect "Canvas/Gold/Count" Text.text == ${goldNow}`);
    await screenshot(page, "05-guns-after-reload.png");
    if (await offered(page, "FreeUnlockReward")) await takeReward(page, "FreeUnlockReward");
    await game.tap(page, "Canvas/Guns/Ak47 Button");
    await game.waitFor(page, "expect scene == ak47");
    await game.waitFor(page, `expect active "ak47 parts/pivot/recoil/compensator" true`);
    await game.waitFor(page, `expect active "ak47 parts/pivot/recoil/muzzle" false`);
    await screenshot(page, "06-ak47-after-reload.png");

    // A window turned to portrait: the canvas follows it and the game letterboxes its picture.
    await page.setViewportSize({ width: 540, height: 960 });
    await page.waitForFunction(() => Module.canvas.width === 540 && Module.canvas.height === 960);
    await page.waitForTimeout(300);
    await screenshot(page, "07-portrait.png");
    await game.tap(page, "Controls/Back Button");
    await game.waitFor(page, "expect scene == Main");

    assert.deepEqual(errors, [], "the console shows no error");
  } finally {
    await browser.close();
    await server.close();
  }
});
