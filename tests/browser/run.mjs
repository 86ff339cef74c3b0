// Opens xyw's HTML of two examples in headless Chromium and checks what a
// reader sees: bold text is bold, the centred title is centred, a footnote
// mark leads to its note and back, the running header is there, and the
// pages log no errors.
//
//   node run.mjs LETTER.html NOTES.html
//
// CHROMIUM_PATH names the browser (default /usr/bin/chromium).
import { chromium } from 'playwright-core';
import { pathToFileURL } from 'node:url';
import process from 'node:process';

const [letterHtml, notesHtml] = process.argv.slice(2);
if (!letterHtml || !notesHtml) {
  console.error('usage: node run.mjs LETTER.html NOTES.html');
  process.exit(2);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
}

const args = [];
// The sandbox cannot start as root; elsewhere it stays on.
if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
  headless: true,
  args,
});

async function open(file) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  return { page, errors };
}

try {
  // The letter: a bold word, a centred bold title.
  {
    const { page, errors } = await open(letterHtml);
    const weight = await page.evaluate(() => {
      const el = [...document.querySelectorAll('main span')].find(
        (s) => s.textContent === 'prompt');
      return el ? Number(getComputedStyle(el).fontWeight) : 0;
    });
    check(weight >= 600, `"prompt" is bold (font-weight ${weight})`);
    const plain = await page.evaluate(() => {
      const p = [...document.querySelectorAll('main p')].find((e) =>
        e.textContent.startsWith('Thank you'));
      return p ? Number(getComputedStyle(p).fontWeight) : 0;
    });
    check(plain > 0 && plain < 600, `the text around it is not bold (font-weight ${plain})`);
    const title = await page.evaluate(() => {
      const p = [...document.querySelectorAll('main p')].find((e) =>
        e.textContent === 'A Letter of Thanks');
      if (!p) return null;
      const range = document.createRange();
      range.selectNodeContents(p);
      const text = range.getBoundingClientRect();
      const box = p.getBoundingClientRect();
      return {
        align: getComputedStyle(p).textAlign,
        left: text.left - box.left,
        right: box.right - text.right,
      };
    });
    check(title !== null && title.align === 'center', `the title is text-align: center`);
    check(title !== null && Math.abs(title.left - title.right) < 2 && title.left > 10,
      `the title stands in the middle (${title && title.left.toFixed(1)} / ${title && title.right.toFixed(1)} px)`);
    check(errors.length === 0, `letter: no console errors ${errors.join('; ')}`);
    await page.close();
  }

  // The report: a running header, footnotes linked both ways.
  {
    const { page, errors } = await open(notesHtml);
    const header = await page.evaluate(() => {
      const h = document.querySelector('header.running');
      if (!h) return null;
      const r = h.getBoundingClientRect();
      return { text: h.innerText, visible: r.height > 0 && r.width > 0,
               firstInBody: document.body.firstElementChild === h };
    });
    check(header !== null && header.visible && header.text.includes('Quarterly Report'),
      `the running header is shown: ${header && JSON.stringify(header.text)}`);
    check(header !== null && header.firstInBody, 'the header stands before the text');

    const mark = page.locator('sup.note-ref a').first();
    check((await mark.count()) === 1, 'the text has a footnote mark');
    const href = await mark.getAttribute('href');
    await mark.click();
    const reached = await page.evaluate(() => {
      const target = document.querySelector(':target');
      if (!target) return null;
      const r = target.getBoundingClientRect();
      return { id: target.id, text: target.innerText, inView: r.top >= -1 && r.top < innerHeight };
    });
    check(reached !== null && '#' + reached.id === href && reached.inView,
      `the mark leads to its note (${href} -> ${reached && reached.id})`);
    check(reached !== null && reached.text.includes('Figures are unaudited'),
      `the note reached is the first note: ${reached && JSON.stringify(reached.text)}`);
    await page.locator(`${href} a.note-back`).click();
    const back = await page.evaluate(() => document.querySelector(':target')?.id ?? null);
    check(back === 'ref-1', `the note links back to its mark (${back})`);
    check(errors.length === 0, `report: no console errors ${errors.join('; ')}`);
    await page.close();
  }
} finally {
  await browser.close();
}

if (failures.length > 0) {
  console.error(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
console.log('all browser checks passed');
