// Files that cannot be read in the browser, as on the desktop: a stored preference file that is
// not JSON is kept aside and the game starts empty; a scene file that does not parse loads as an
// empty scene with its error said. Each is an error line on the console, and the game plays on:
// the page never stops.
// SLIDELOCK_WEB_DIR names the built page (BUILD/web).
import assert from "node:assert/strict";
import { test } from "node:test";

import { game, launch, openGame, serve } from "./browser.mjs";

const webDir = process.env.SLIDELOCK_WEB_DIR;

const kBadPreferences = '{"Gold": 12,';

test("a bad stored preference file and a broken scene file are said, and the game plays on", async () => {
  assert.ok(webDir, "SLIDELOCK_WEB_DIR names the built page");
  const server = await serve(webDir);
  const browser = await launch();
  const errors = [];
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    // Once the stored files are back from IndexedDB and the content is unpacked, and before
    // main reads either, they are spoilt: the stored preferences cut short and the main menu's
    // scene file too.
    await context.addInitScript((preferences) => {
      let module;
      Object.defineProperty(window, "Module", {
        configurable: true,
        get: () => module,
        set: (m) => {
          module = m;
          m.onRuntimeInitialized = () => {
            m.FS.writeFile("/persist/preferences.json", preferences);
            m.FS.writeFile("/content/scenes/MainMenu.json", '{"objects": [');
          };
        },
      });
    }, kBadPreferences);
    const page = await openGame(context, server.url, errors);
    // A page stopped at the throw never gets there.
    await game.waitFor(page, "expect scene == MainMenu", 30).catch((error) => {
      throw new Error(`${error.message}\nthe page said:\n${errors.join("\n")}`);
    });
    // Frames go on after the broken scene.
    await page.evaluate(() => {
      window.framesRun = 0;
      Module.postMainLoop = () => ++window.framesRun;
    });
    await page.waitForFunction(() => window.framesRun > 10);

    const stored = await page.evaluate(() => ({
      aside: new TextDecoder().decode(Module.FS.readFile("/persist/preferences.json.corrupt")),
      status: document.getElementById("status").textContent,
    }));
    assert.equal(stored.aside, kBadPreferences, "the unreadable file is kept as it was");
    assert.doesNotMatch(stored.status, /stopped/, "the page did not stop");
    assert.equal(errors.length, 2, `two error lines, no more:\n${errors.join("\n")}`);
    assert.equal(
      errors[0],
      "error: preferences: /persist/preferences.json is not a JSON object; kept it as " +
        "/persist/preferences.json.corrupt and started empty",
    );
    assert.match(errors[1], /^error: scenes\/MainMenu\.json: .*parse error/);
  } finally {
    await browser.close();
    await server.close();
  }
});
