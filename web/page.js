// The web page's script, run where the page ends, in one scope with the
// library (js/index.js) and what it shares with the element (js/box.js),
// as page_script.js joins them: picture(second), currentSecond(),
// firstSecond and lastSecond are the library's; secondIn(text),
// pictureName(second), fit(box) and showPicture(box, second, text) the
// shared drawing's. It draws
// the picture of the second the page's address names, or of the second it
// was opened in, before the page is first shown; then the second before or
// after, or now, on request. Every second has one picture, the one the
// program prints in it, and the address names the second, so that a link
// brings the same picture back. Where the library cannot draw (neither
// WebAssembly nor its plain-JavaScript build can run), the page says so.
document.documentElement.classList.add("scripted");

{
  const element = (id) => document.getElementById(id);
  const box = element("picture");
  const when = element("when");
  const notice = element("notice");
  const controls = element("controls");
  const previous = element("previous");
  const next = element("next");
  let shown = null;

  // What the address asks for: { second }, or { second: now, why } where it
  // names no second the page can show. No fragment, or an empty one, asks
  // for now.
  function addressed() {
    let fragment = location.hash.slice(1);
    if (!fragment) return { second: currentSecond() };
    try {
      fragment = decodeURIComponent(fragment);
    } catch (malformed) {
      fragment = "?";
    }
    let why = "The address named no second, so this is the picture of now.";
    const second = secondIn(fragment);
    if (second !== null) {
      if (second >= firstSecond && second <= lastSecond) return { second };
      why = "The address named no second the page can show (from " + firstSecond + " to " + lastSecond +
            "), so this is the picture of now.";
    }
    return { second: currentSecond(), why };
  }

  // Settles once the next frame has been painted; at once where the page is
  // hidden, as a hidden page paints no frame.
  const painted = () => new Promise((settle) => {
    if (document.visibilityState === "hidden") settle();
    else requestAnimationFrame(() => setTimeout(settle));
  });

  // What the frame that first shows the picture holds is set first; the
  // marks and the address, which no one sees in it, wait for its paint:
  // on a slow phone they cost the picture a frame.
  async function show({ second, why }) {
    const text = await picture(second);
    showPicture(box, second, text);
    when.textContent = pictureName(second);
    notice.textContent = why || "";
    notice.hidden = !why;
    previous.disabled = second <= firstSecond;
    next.disabled = second >= lastSecond;
    controls.hidden = false;
    shown = second;
    await painted();
    box.dataset.second = String(second);
    box.dataset.drawn = String(Number(box.dataset.drawn || 0) + 1);
    // The address names the picture without a step in the history for each.
    if (location.hash !== "#" + second) {
      try {
        history.replaceState(history.state, "", "#" + second);
      } catch (refused) {
        location.replace("#" + second);
      }
    }
  }

  function cannot() {
    controls.hidden = true;
    element("cannot-draw").hidden = false;
  }

  function copy() {
    const text = box.textContent;
    const refused = () => {
      const range = document.createRange();
      range.selectNodeContents(box);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      return "The page may not write to the clipboard here: the picture is selected, copy it with Ctrl+C or ⌘C.";
    };
    let writing;
    try {
      writing = navigator.clipboard.writeText(text).then(() => "The picture's 24 lines are on the clipboard.");
    } catch (missing) {
      writing = Promise.reject(missing);
    }
    writing.catch(refused).then((said) => {
      notice.textContent = said;
      notice.hidden = false;
    });
  }

  async function start() {
    await show(addressed());
    // One drawing at a time, in the order asked.
    let drawing = Promise.resolve();
    const draw = (wanted) => {
      drawing = drawing.then(() => show(wanted())).catch(cannot);
    };
    const step = (by) => () => draw(() => ({ second: Math.max(firstSecond, Math.min(lastSecond, shown + by)) }));
    previous.addEventListener("click", step(-1));
    next.addEventListener("click", step(1));
    element("again").addEventListener("click", () => draw(() => ({ second: currentSecond() })));
    element("copy").addEventListener("click", copy);
    addEventListener("hashchange", () => {
      if (location.hash !== "#" + shown) draw(addressed);
    });
    addEventListener("resize", () => fit(box));
    // A horizontal swipe across the picture steps a second: to the left
    // the next, to the right the previous. A drag that is more vertical
    // than horizontal is the page's scrolling, left alone.
    let touched = null;
    box.addEventListener("touchstart", (event) => {
      const touch = event.touches.length === 1 ? event.touches[0] : null;
      touched = touch && { x: touch.clientX, y: touch.clientY };
    }, { passive: true });
    box.addEventListener("touchend", (event) => {
      const touch = event.changedTouches[0];
      if (!touched || !touch) return;
      const across = touch.clientX - touched.x;
      const down = touch.clientY - touched.y;
      touched = null;
      if (Math.abs(across) >= 40 && Math.abs(across) > 2 * Math.abs(down)) step(across < 0 ? 1 : -1)();
    }, { passive: true });
    box.addEventListener("touchcancel", () => {
      touched = null;
    }, { passive: true });
    document.addEventListener("keydown", (event) => {
      const by = { ArrowLeft: -1, ArrowRight: 1 }[event.key];
      if (!by || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented ||
          event.target.closest?.("input, textarea, select, [contenteditable]")) {
        return;
      }
      event.preventDefault();
      step(by)();
    });
  }

  start().catch(cannot);
}
