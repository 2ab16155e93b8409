// Runs the practice game's WebAssembly module in the page: frames on requestAnimationFrame, pixels
// blitted 1:1 with putImageData, clicks and the space bar forwarded, and the game's state kept in
// the document title for tests and tools:
//   "Vexlo · score S · rounds R · last L · shots N · tokens T · screen start|play|roundover|bonus"
// (L: the score the last finished round ended with, 0 before the first)
// Address options: ?seed=N&counter=score|tokens&skin=marker|fallback&shotsPerDrop=N
"use strict";

(function () {
  const kMaxStepMs = 100;
  const kSpaceKey = 0x20;
  const kScreens = ["start", "play", "roundover", "bonus"];

  const canvas = document.getElementById("game");
  const context = canvas.getContext("2d", { alpha: false });
  context.imageSmoothingEnabled = false;

  function fail(message) {
    document.title = "Vexlo · error " + message;
    const problem = document.getElementById("problem");
    problem.textContent = "The game could not start: " + message;
    problem.hidden = false;
  }

  function readOptions() {
    const query = new URLSearchParams(window.location.search);
    const integer = (name, fallback, min, max) => {
      const text = query.get(name);
      if (text === null || !/^[0-9]+$/.test(text)) return fallback;
      const value = Number(text);
      return value >= min && value <= max ? value : fallback;
    };
    return {
      seed: integer("seed", 1, 0, 4294967295),
      counter: query.get("counter") === "tokens" ? 1 : 0,
      skin: query.get("skin") === "fallback" ? 1 : 0,
      shotsPerDrop: integer("shotsPerDrop", 0, 1, 99),
    };
  }

  // The module needs no system calls; any it makes anyway fail with ENOSYS.
  function wasiStubs() {
    const kNoSys = 52;
    return new Proxy({}, {
      get(_, name) {
        if (name === "proc_exit") return (code) => { throw new Error("exit " + code); };
        return () => kNoSys;
      },
    });
  }

  // Keeps the canvas on whole device pixels: a half-pixel position would make the browser resample.
  function snapToPixels() {
    canvas.style.marginLeft = "0px";
    canvas.style.marginTop = "0px";
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const offX = (box.left * ratio) % 1, offY = (box.top * ratio) % 1;
    if (offX) canvas.style.marginLeft = (-offX / ratio) + "px";
    if (offY) canvas.style.marginTop = (-offY / ratio) + "px";
  }

  function run(exports) {
    if (exports._initialize) exports._initialize();
    const options = readOptions();
    exports.vexlo_create(options.seed >>> 0, options.counter, options.skin, options.shotsPerDrop);
    const width = exports.vexlo_width(), height = exports.vexlo_height();
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    snapToPixels();
    window.addEventListener("resize", snapToPixels);

    // A round's final score stays in the title until the next round ends, so a reader that polls
    // past the short round-over screens still learns it.
    let title = "", roundsSeen = 0, lastScore = 0;
    function showState() {
      const rounds = exports.vexlo_rounds();
      if (rounds !== roundsSeen) {
        roundsSeen = rounds;
        lastScore = exports.vexlo_score();
      }
      const next = "Vexlo · score " + exports.vexlo_score() + " · rounds " + rounds + " · last " + lastScore +
        " · shots " + exports.vexlo_shots() + " · tokens " + exports.vexlo_tokens() +
        " · screen " + (kScreens[exports.vexlo_screen()] || "start");
      if (next !== title) {
        title = next;
        document.title = next;
      }
    }

    function draw() {
      if (!exports.vexlo_needs_render()) return;
      const address = exports.vexlo_render();
      // A fresh view each time: growing memory replaces the buffer.
      const pixels = new Uint8ClampedArray(exports.memory.buffer, address, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    }

    canvas.addEventListener("mousedown", (event) => {
      if (event.button !== 0) return;
      const box = canvas.getBoundingClientRect();
      const x = Math.floor((event.clientX - box.left) * width / box.width);
      const y = Math.floor((event.clientY - box.top) * height / box.height);
      exports.vexlo_click(x, y);
      draw();
      showState();
      event.preventDefault();
    });
    document.addEventListener("keydown", (event) => {
      if (event.code !== "Space" && event.key !== " ") return;
      event.preventDefault();
      if (event.repeat) return;
      exports.vexlo_key(kSpaceKey);
      draw();
      showState();
    });

    // Whole milliseconds go to the game and the fraction carries over; a long pause (a hidden tab)
    // moves the game on by one capped step only.
    let last = null, carry = 0;
    function frame(now) {
      if (last !== null) {
        carry = Math.min(carry + Math.max(now - last, 0), kMaxStepMs);
        const step = Math.floor(carry);
        carry -= step;
        if (step > 0) exports.vexlo_advance(step);
      }
      last = now;
      draw();
      showState();
      window.requestAnimationFrame(frame);
    }
    draw();
    showState();
    window.requestAnimationFrame(frame);
  }

  if (typeof WebAssembly !== "object") {
    fail("this browser has no WebAssembly");
    return;
  }
  fetch("vexlo.wasm")
    .then((response) => {
      if (!response.ok) throw new Error("vexlo.wasm: HTTP " + response.status);
      return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: wasiStubs() }))
    .then((result) => run(result.instance.exports))
    .catch((error) => fail(String(error && error.message ? error.message : error)));
})();
