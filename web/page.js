// The page around the game: the canvas fills the window and the game follows its shape, a bar
// shows the download, and notes tell what the page cannot do. The game's own lines go to the
// console; its error lines as errors.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var status = document.getElementById("status");
  var note = document.getElementById("note");

  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
  }

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  // A touch or click on the page is for the game, never a scroll, a zoom or a menu.
  canvas.addEventListener("contextmenu", function (event) {
    event.preventDefault();
  });

  window.Module = {
    canvas: canvas,
    arguments: [
      "--content", "/content",
      "--data-dir", "/persist/files",
      // Rasters kept across starts would only fill the page's memory: it has no lasting cache.
      "--no-raster-cache",
      "--width", String(Math.max(64, Math.round(window.innerWidth))),
      "--height", String(Math.max(64, Math.round(window.innerHeight))),
    ],
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      if (text.indexOf("error: ") === 0) console.error(text);
      else console.warn(text);
    },
    // The download's progress, as the loader reports it: "... (loaded/total)".
    setStatus: function (text) {
      var counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (counts) {
        var loaded = Number(counts[1]);
        var total = Number(counts[2]);
        progress.style.width = ((100 * loaded) / total).toFixed(1) + "%";
        status.textContent = "Loading… " + megabytes(loaded) + " of " + megabytes(total) + " MB";
      } else if (text) {
        status.textContent = "Starting…";
      }
    },
    // main has drawn the first frame and handed the next ones to the browser.
    postRun: [
      function () {
        window.Module.firstFrameAt = performance.now();
        loading.classList.add("done");
        canvas.focus();
      },
    ],
    onAbort: function (what) {
      loading.classList.remove("done");
      status.textContent = "Slidelock stopped: " + what;
    },
    showNote: showNote,
    slidelockEnded: function () {
      showNote("Slidelock has closed. Reload the page to play again.");
    },
  };
})();
