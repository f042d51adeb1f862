#!/usr/bin/env python3
"""Drives headless Chromium over the DevTools protocol (its pipe, no network):
opens a page, types into it as a person would, and reads back what it shows.

  cdp_page.py PAGE.html [--type TEXT] [--rows OUT.json] [--screenshot OUT.png]
              [--print-pdf OUT.pdf] [--bench TEXT] [--size WxH] [--eval JS]

Exit status 77 when no Chromium is installed.
"""
import argparse, base64, json, os, shutil, subprocess, sys, tempfile, time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, binary, width, height):
        self.profile = tempfile.mkdtemp(prefix="vy-chromium-")
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()

        def wire():
            # Chromium reads commands on fd 3 and answers on fd 4.
            a, b = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.proc = subprocess.Popen(
            [binary, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
             "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % (width, height), "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=wire, pass_fds=(3, 4, to_chrome_r, from_chrome_w))
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.out = os.fdopen(to_chrome_w, "wb", buffering=0)
        self.inp = os.fdopen(from_chrome_r, "rb", buffering=0)
        self.buf = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while b"\0" not in self.buf:
            chunk = self.inp.read(1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed the pipe")
            self.buf += chunk
        raw, self.buf = self.buf.split(b"\0", 1)
        return json.loads(raw)

    def send(self, method, params=None, session=True):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        self.out.write(json.dumps(msg).encode() + b"\0")
        while True:
            m = self._read_message()
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError("%s: %s" % (method, m["error"]))
                return m.get("result", {})
            if "method" in m:
                self.events.append(m)

    def wait_event(self, method, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            for i, e in enumerate(self.events):
                if e["method"] == method:
                    return self.events.pop(i)
            self.events.append(self._read_message())
        raise RuntimeError("no " + method)

    def open(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        self.session = self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", timeout=120)

    def eval(self, expression, await_promise=False):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": await_promise})
        if "exceptionDetails" in r:
            raise RuntimeError("page script failed: %s" % json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def type_text(self, text):
        for ch in text:
            self.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": ch, "text": ch, "unmodifiedText": ch})
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": ch})


ROWS = """JSON.stringify({count: document.getElementById('count').textContent,
  title: document.title,
  rows: [...document.querySelectorAll('#rows .row')].filter(r => r.offsetParent !== null)
        .map(r => [+r.dataset.kind, ...[...r.children].map(c => c.textContent)])})"""

# Each key typed as the filter's input event, timed until the next frame is
# drawn: what a person waits for after a key.
BENCH = """(async (text) => {
  const f = document.getElementById('filter');
  const frame = () => new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)));
  f.focus(); f.value = ''; f.dispatchEvent(new Event('input')); await frame();
  const times = [];
  for (const ch of text) {
    const t0 = performance.now();
    f.value += ch; f.dispatchEvent(new Event('input'));
    await frame();
    times.push(performance.now() - t0);
  }
  return {times, count: document.getElementById('count').textContent};
})(%s)"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("--type")
    ap.add_argument("--rows")
    ap.add_argument("--screenshot")
    ap.add_argument("--print-pdf")
    ap.add_argument("--bench")
    ap.add_argument("--eval")
    ap.add_argument("--size", default="1000x720")
    a = ap.parse_args()
    binary = find_chromium()
    if not binary:
        print("no Chromium installed", file=sys.stderr)
        return 77
    w, h = (int(x) for x in a.size.split("x"))
    b = Browser(binary, w, h)
    try:
        t0 = time.time()
        b.open("file://" + os.path.abspath(a.page))
        for _ in range(600):
            if b.eval("document.body && document.body.dataset.ready") == "1":
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("the page never became ready")
        opened = time.time() - t0
        if a.type:
            b.eval("document.getElementById('filter').focus()")
            b.type_text(a.type)
            b.eval("new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)))", await_promise=True)
        if a.eval:
            print(json.dumps(b.eval(a.eval, await_promise=True)))
        if a.rows:
            with open(a.rows, "w") as f:
                f.write(b.eval(ROWS))
        if a.screenshot:
            shot = b.send("Page.captureScreenshot", {"format": "png"})
            with open(a.screenshot, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
        if a.print_pdf:
            pdf = b.send("Page.printToPDF", {"printBackground": False})
            with open(a.print_pdf, "wb") as f:
                f.write(base64.b64decode(pdf["data"]))
        if a.bench:
            r = b.eval(BENCH % json.dumps(a.bench), await_promise=True)
            times = r["times"]
            print(json.dumps({"open_s": round(opened, 3), "key_ms": [round(t, 1) for t in times],
                              "max_key_ms": round(max(times), 1), "count": r["count"]}))
    finally:
        b.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
