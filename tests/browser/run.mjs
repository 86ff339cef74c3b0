// Opens xyw's HTML in headless Chromium and checks what a reader sees,
// with positions measured from the page (1 inch is 96 CSS pixels):
//
//   letter, notes   bold is bold, the centred title is centred, a footnote
//                   mark leads to its note and back, the note's number
//                   stands on the line of its text, the running header is
//                   there
//   pricelist       text after each tab stands at its stop: left, right,
//                   centred and decimal; a centred line has no indent
//   tables          table cells have the document's widths and gutter;
//                   columns are as many and as wide as the document says
//                   and stay on the page
//   running         headers and footers start from the default formatting,
//                   a footer announced on page 2 is on page 2 and not on 1
//   stationery      a price list on a line moved in by LM: the decimal stop
//                   past the line's end ends each price at the margin, on
//                   the line of its row; copied rows keep their tabs; a
//                   tabbed table's cells each hold their own text
//   news            each header and footer on the pages its RH or RF says,
//                   apart from the text; a return to column one stays on
//                   the screen
//
// PICTURES (a folder) receives page 1 of the price list and the news story.
//   graphics        a picture beside the page is shown, a missing one and
//                   one no browser shows are labelled boxes, no broken image
//   geometry        a page without room for text gets the default one
//   damaged         the mark where the reading stopped is visible
//
// and that no page logs an error.
//
//   node run.mjs DIR      (DIR holds the pages, as .ci/browser-test.sh makes them)
//
// CHROMIUM_PATH names the browser (default /usr/bin/chromium).
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';
import process from 'node:process';

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node run.mjs DIR');
  process.exit(2);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
}
const near = (a, b, tolerance = 1.5) => typeof a === 'number' && Math.abs(a - b) <= tolerance;
const px = (inches) => inches * 96;
const fmt = (n) => (typeof n === 'number' ? n.toFixed(1) : String(n));

const args = [];
// The sandbox cannot start as root; elsewhere it stays on.
if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
  headless: true,
  args,
});

// Helpers the checks run inside the page.
const helpers = `
  window.mainBox = () => document.querySelector('main').getBoundingClientRect();
  // The box of a stretch of text within el: the first text node that
  // reads exactly so, else the first that holds it.
  window.textBox = (el, text) => {
    const nodes = [];
    const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) nodes.push(n);
    const exact = nodes.filter((n) => n.data === text);
    for (const n of exact.length > 0 ? exact : nodes) {
      const at = n.data.indexOf(text);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(n, at);
      range.setEnd(n, at + text.length);
      const r = range.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom,
               centre: (r.left + r.right) / 2 };
    }
    return null;
  };
  window.paragraph = (start) =>
    [...document.querySelectorAll('main p')].find((p) => p.textContent.startsWith(start));
  // The headers and footers of each page, by page (from 1): the page
  // breaks among the main element's children divide the pages.
  window.pagesOfRunning = () => {
    const pages = [{ headers: [], footers: [] }];
    for (const el of document.querySelector('main').children) {
      if (el.classList.contains('page-break')) pages.push({ headers: [], footers: [] });
      else if (el.matches('header.running')) pages[pages.length - 1].headers.push(el.innerText.trim());
      else if (el.matches('footer.running')) pages[pages.length - 1].footers.push(el.innerText.trim());
    }
    return pages;
  };
`;

// Page 1 of a page as a picture: from the top to its first page break.
async function picture(page, name) {
  const folder = process.env.PICTURES;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  const height = await page.evaluate(() => {
    const br = document.querySelector('main > .page-break');
    return Math.ceil(br ? br.getBoundingClientRect().top + window.scrollY : document.body.scrollHeight);
  });
  await page.screenshot({ path: path.join(folder, `${name}.png`),
                          clip: { x: 0, y: 0, width: 1000, height: Math.min(height + 2, 1400) } });
}

async function open(name) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pathToFileURL(path.join(dir, name)).href, { waitUntil: 'load' });
  await page.evaluate(helpers);
  return { page, errors };
}

async function done(name, { page, errors }) {
  check(errors.length === 0, `${name}: no console errors ${errors.join('; ')}`);
  await page.close();
}

try {
  // The letter: a bold word, a centred bold title.
  {
    const opened = await open('letter.html');
    const { page } = opened;
    const weight = await page.evaluate(() => {
      const el = [...document.querySelectorAll('main span')].find(
        (s) => s.textContent === 'prompt');
      return el ? Number(getComputedStyle(el).fontWeight) : 0;
    });
    check(weight >= 600, `"prompt" is bold (font-weight ${weight})`);
    const plain = await page.evaluate(() => {
      const p = window.paragraph('Thank you');
      return p ? Number(getComputedStyle(p).fontWeight) : 0;
    });
    check(plain > 0 && plain < 600, `the text around it is not bold (font-weight ${plain})`);
    const title = await page.evaluate(() => {
      const p = window.paragraph('A Letter of Thanks');
      if (!p) return null;
      const text = window.textBox(p, 'A Letter of Thanks');
      const box = p.getBoundingClientRect();
      return { align: getComputedStyle(p).textAlign, left: text.left - box.left,
               right: box.right - text.right };
    });
    check(title !== null && title.align === 'center', 'the title is text-align: center');
    check(title !== null && near(title.left, title.right, 2) && title.left > 10,
      `the title stands in the middle (${fmt(title?.left)} / ${fmt(title?.right)} px)`);
    await done('letter', opened);
  }

  // The report: a running header, footnotes linked both ways, each note's
  // number on the line of its text.
  {
    const opened = await open('notes.html');
    const { page } = opened;
    const header = await page.evaluate(() => {
      const h = document.querySelector('header.running');
      if (!h) return null;
      const r = h.getBoundingClientRect();
      return { text: h.innerText, visible: r.height > 0 && r.width > 0,
               first: document.querySelector('main').firstElementChild === h };
    });
    check(header !== null && header.visible && header.text.includes('Quarterly Report'),
      `the running header is shown: ${JSON.stringify(header?.text)}`);
    check(header !== null && header.first, 'the header stands at the top of page 1, before the text');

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
      `the mark leads to its note (${href} -> ${reached?.id})`);
    check(reached !== null && reached.text.includes('Figures are unaudited'),
      `the note reached is the first note: ${JSON.stringify(reached?.text)}`);
    const line = await page.evaluate(() => {
      const note = document.getElementById('note-1');
      const number = note.querySelector('a.note-back').getBoundingClientRect();
      const text = window.textBox(note, 'Figures are unaudited');
      return { numberTop: number.top, textTop: text.top, numberRight: number.right,
               textLeft: text.left };
    });
    check(near(line.numberTop, line.textTop, 2) && line.textLeft >= line.numberRight,
      `note 1's number stands on the line of its text (tops ${fmt(line.numberTop)} / ${fmt(line.textTop)})`);
    await page.locator(`${href} a.note-back`).click();
    const back = await page.evaluate(() => document.querySelector(':target')?.id ?? null);
    check(back === 'ref-1', `the note links back to its mark (${back})`);
    await done('report', opened);
  }

  // The price list: TS2.5INR,3.5INC,5IND,5.5IN.
  {
    const opened = await open('pricelist.html');
    const { page } = opened;
    const rows = await page.evaluate(() => {
      const left = window.mainBox().left;
      const rel = (box) => box && { left: box.left - left, right: box.right - left,
                                    centre: box.centre - left };
      return [['Item', 'Stock', 'Grade', 'Price', 'From'],
              ['Apples', '1200', 'A', '1.25', 'Kent'],
              ['Pears', '35', 'Extra', '12.5', 'Anjou'],
              ['Plums', '7', 'B', '103.75', 'Agen'],
              ['Cherries', '4', 'A', '7', 'Kent']].map((cells) => {
        const p = window.paragraph(cells[0]);
        if (!p) return null;
        const price = cells[3];
        const point = price.indexOf('.');
        return {
          cells,
          first: rel(window.textBox(p, cells[0])),
          right: rel(window.textBox(p, cells[1])),
          centred: rel(window.textBox(p, cells[2])),
          // The decimal point, or the figure's end when it has none.
          decimal: point >= 0 ? rel(window.textBox(p, '.')).left
                              : rel(window.textBox(p, price)).right,
          left: rel(window.textBox(p, cells[4])),
        };
      });
    });
    for (const row of rows) {
      if (row === null) {
        check(false, 'every row of the price list is there');
        continue;
      }
      const name = row.cells[0];
      check(near(row.first.left, 0), `${name}: the line starts at the margin (${fmt(row.first.left)} px)`);
      check(near(row.right.right, px(2.5)),
        `${name}: "${row.cells[1]}" ends at the right stop, 2.5 in (${fmt(row.right.right)} px)`);
      check(near(row.centred.centre, px(3.5)),
        `${name}: "${row.cells[2]}" is centred on the stop at 3.5 in (${fmt(row.centred.centre)} px)`);
      check(near(row.decimal, px(5)),
        `${name}: "${row.cells[3]}" has its point at the decimal stop, 5 in (${fmt(row.decimal)} px)`);
      check(near(row.left.left, px(5.5)),
        `${name}: "${row.cells[4]}" starts at the left stop, 5.5 in (${fmt(row.left.left)} px)`);
    }
    const title = await page.evaluate(() => {
      const p = window.paragraph('Price List');
      const text = window.textBox(p, 'Price List');
      const box = p.getBoundingClientRect();
      return { left: text.left - box.left, right: box.right - text.right };
    });
    check(near(title.left, title.right, 2),
      `the centred title has no first-line indent (${fmt(title.left)} / ${fmt(title.right)} px)`);
    await done('pricelist', opened);
  }

  // Tables and columns.
  {
    const opened = await open('tables.html');
    const { page } = opened;
    const table = await page.evaluate(() => {
      const main = window.mainBox();
      const cells = [...document.querySelectorAll('table tr:first-child td')].map((td) => {
        const r = td.getBoundingClientRect();
        return { left: r.left - main.left, width: r.width, right: r.right - main.left };
      });
      const description = window.textBox(document.querySelector('table'), 'in its cell');
      return { cells, descriptionRight: description && description.right - main.left,
               mainWidth: main.width };
    });
    // SN1,2.5,5 with GU0.5IN: widths 1.5, 2.5 and 2.5 in, the gutter 0.25 in.
    const widths = [1.5, 2.5, 2.5];
    check(table.cells.length === 3, `the table has three columns (${table.cells.length})`);
    table.cells.forEach((cell, i) => {
      check(near(cell.width, px(widths[i])),
        `cell ${i + 1} is ${widths[i]} in wide (${fmt(cell.width)} px)`);
    });
    check(table.cells.length > 0 && near(table.cells[0].left, 0), 'the table starts at the margin');
    check(table.descriptionRight !== null &&
          table.descriptionRight <= table.cells[1].right - px(0.25) + 1,
      `the wrapped cell keeps its gutter (text to ${fmt(table.descriptionRight)} px, cell to ${fmt(table.cells[1]?.right)} px)`);

    const columns = await page.evaluate(() => {
      const main = window.mainBox();
      return [...document.querySelectorAll('.columns')].map((div) => {
        const box = div.getBoundingClientRect();
        // Where each line of text stands: boxes side by side on one line
        // (a kept space has one of its own) are one line.
        const lines = [];
        for (const p of div.querySelectorAll('p')) {
          const range = document.createRange();
          range.selectNodeContents(p);
          const boxes = [...range.getClientRects()].filter((r) => r.width > 0)
            .sort((a, b) => a.top - b.top || a.left - b.left);
          for (const r of boxes) {
            const last = lines[lines.length - 1];
            if (last && Math.abs(last.top - r.top) < 1 && r.left - main.left <= last.right + 1)
              last.right = Math.max(last.right, r.right - main.left);
            else
              lines.push({ top: r.top, left: r.left - main.left, right: r.right - main.left });
          }
        }
        const lefts = [...new Set(lines.map((l) => Math.round(l.left)))].sort((a, b) => a - b);
        return { right: box.right - main.left, width: box.width, lefts,
                 furthest: Math.max(...lines.map((l) => l.right)), mainWidth: main.width };
      });
    });
    check(columns.length === 2, `two column layouts (${columns.length})`);
    const [two, three] = columns;
    // CT0,2IN,2IN with GU0.25IN: two columns of 2 in, 0.25 in apart.
    check(two && two.lefts.length === 2 && near(two.lefts[0], 0) &&
          near(two.lefts[1], px(2.25)),
      `two columns at 0 and 2.25 in (${two?.lefts.map(fmt).join(', ')} px)`);
    check(two && near(two.width, px(4.25)), `the two columns take 4.25 in (${fmt(two?.width)} px)`);
    // CT0,4IN,4IN,4IN asks for 12 in: three columns, on the page.
    check(three && three.lefts.length === 3, `three columns (${three?.lefts.map(fmt).join(', ')} px)`);
    check(three && three.right <= three.mainWidth + 0.5 && three.furthest <= three.mainWidth + 0.5,
      `the three columns stay on the page (to ${fmt(three?.furthest)} px of ${fmt(three?.mainWidth)})`);
    await done('tables', opened);
  }

  // Headers and footers from the default formatting.
  {
    const opened = await open('running.html');
    const { page } = opened;
    const running = await page.evaluate(() => {
      const weight = (el) => el ? Number(getComputedStyle(el).fontWeight) : 0;
      const header = document.querySelector('header.running');
      const footer = document.querySelector('footer.running');
      const boldWord = [...header.querySelectorAll('span')].find((s) => s.textContent === 'bold');
      const headText = [...header.querySelectorAll('p')].find((p) => p.textContent.startsWith('Head'));
      const footText = [...footer.querySelectorAll('p')].find((p) => p.textContent.startsWith('Foot from'));
      return { head: weight(headText), bold: weight(boldWord), foot: weight(footText),
               pages: window.pagesOfRunning(), label: footer.getAttribute('aria-label') };
    });
    check(running.head > 0 && running.head < 600,
      `the header is not bold though the text ended bold (font-weight ${running.head})`);
    check(running.bold >= 600, `the header's own bold word is bold (font-weight ${running.bold})`);
    check(running.foot > 0 && running.foot < 600, `the footer is not bold (font-weight ${running.foot})`);
    const shown = running.pages.map((p) => `${p.headers.length}/${p.footers.length}`).join(' ');
    check(running.pages.length === 2 && running.pages.every((p) => p.headers.length === 1) &&
          running.pages[0].footers.length === 0 && running.pages[1].footers.length === 1,
      `the header is on both pages, the footer announced on page 2 only there (headers/footers by page: ${shown})`);
    check(running.label === 'footer 2 (all pages, from page 2)',
      `the footer says from which page it applies (${running.label})`);
    await done('running', opened);
  }

  // A price list on a 6 in line (LM0.5IN on Letter): TS1IN,4.5INR,5.25INC,
  // 6.5IND, the last stop past the line's end; a tabbed table SN1,3,4.5.
  {
    const opened = await open('stationery.html');
    const { page } = opened;
    const rows = await page.evaluate(() => {
      const main = window.mainBox();
      return ['1001', '1002', '1010', '1020', '1031', '1040', '1041'].map((no) => {
        const p = window.paragraph(no);
        if (!p) return null;
        const range = document.createRange();
        range.selectNodeContents(p);
        const selection = getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
        const copied = selection.toString();
        selection.removeAllRanges();
        const price = p.textContent.split(/\s+/).pop();
        const whole = window.textBox(p, price.split('.')[0]);
        const decimals = window.textBox(p, '.' + price.split('.')[1]);
        const first = window.textBox(p, no);
        return { no, copied, price, top: first.top, wholeTop: whole.top, decimalsTop: decimals.top,
                 right: decimals.right - main.left, width: main.width };
      });
    });
    for (const row of rows) {
      if (row === null) {
        check(false, 'every row of the price list is there');
        continue;
      }
      check(near(row.wholeTop, row.top, 1) && near(row.decimalsTop, row.top, 1),
        `${row.no}: the price ${row.price} stands on its row's line, not wrapped (tops ${fmt(row.top)}, ${fmt(row.wholeTop)}, ${fmt(row.decimalsTop)})`);
      check(near(row.right, px(6)) && row.right <= row.width + 0.5,
        `${row.no}: the price ends at the margin, 6 in (${fmt(row.right)} px of ${fmt(row.width)})`);
      check(/^\d{4}\t[^\t]+\t\d+\t\w+\t[\d.]+$/.test(row.copied),
        `${row.no}: a copied row keeps a tab between its cells: ${JSON.stringify(row.copied)}`);
    }
    const table = await page.evaluate(() => {
      const main = window.mainBox();
      const t = document.querySelector('table');
      return {
        rows: [...t.querySelectorAll('tr')].map((tr) => [...tr.querySelectorAll('td')].map((td) => td.innerText.trim())),
        cells: [...t.querySelectorAll('tr:first-child td')].map((td) => {
          const r = td.getBoundingClientRect();
          return { left: r.left - main.left, width: r.width };
        }),
        right: t.getBoundingClientRect().right - main.left, width: main.width,
      };
    });
    const expected = [['Grade', 'Weight', 'Price'], ['Cartridge', '120 gsm', '0.15'],
                      ['Mounting board', '1200 micron', '1.60'], ['Tracing paper', '90 gsm', '0.35']];
    check(JSON.stringify(table.rows) === JSON.stringify(expected),
      `each cell of the tabbed table holds its own text, no row added: ${JSON.stringify(table.rows)}`);
    // 2 and 1.5 in as the document says, the last to the text's edge.
    [2, 1.5, 2.5].forEach((w, i) => check(table.cells[i] && near(table.cells[i].width, px(w)),
      `table cell ${i + 1} is ${w} in wide (${fmt(table.cells[i]?.width)} px)`));
    check(near(table.right, table.width), `the table ends at the text's edge (${fmt(table.right)} of ${fmt(table.width)} px)`);
    await picture(page, 'stationery-html');
    await done('stationery', opened);
  }

  // A news story: RHA1 from the start, RFO1 (odd pages), RHE2 given on page
  // 2, RHO3 given on page 3; two columns with a CO1 back to the first.
  {
    const opened = await open('news.html');
    const { page } = opened;
    const pages = await page.evaluate(() => window.pagesOfRunning());
    const expected = [
      { headers: ['THE VALLEY GAZETTE'], footers: ['Odd page footer, page 1'] },
      { headers: ['Even pages: the Valley Gazette'], footers: [] },
      { headers: ['Odd pages from page three: local news'], footers: ['Odd page footer, page 3'] },
      { headers: ['Even pages: the Valley Gazette'], footers: [] },
    ];
    check(JSON.stringify(pages) === JSON.stringify(expected),
      `each page has the header and footer its RH and RF say: ${JSON.stringify(pages)}`);
    const gaps = await page.evaluate(() => {
      const header = document.querySelector('header.running');
      const footer = document.querySelector('footer.running');
      const title = window.textBox(document.querySelector('main'), 'Mill reopens');
      const last = window.textBox(document.querySelector('main'), 'until the rain');
      return { above: title.top - header.getBoundingClientRect().bottom,
               below: footer.getBoundingClientRect().top - last.bottom };
    });
    check(gaps.above >= 8 && gaps.below >= 8,
      `the header and footer keep a gap from the text (${fmt(gaps.above)} and ${fmt(gaps.below)} px)`);
    const columns = await page.evaluate(() => {
      const main = window.mainBox();
      let furthest = 0;
      for (const div of document.querySelectorAll('.columns')) {
        const range = document.createRange();
        range.selectNodeContents(div);
        for (const r of range.getClientRects()) furthest = Math.max(furthest, r.right - main.left);
        furthest = Math.max(furthest, div.scrollWidth > div.clientWidth + 1 ? 1e6 : 0);
      }
      const below = window.textBox(document.querySelector('main'), 'Below the fold');
      return { furthest, width: main.width, count: document.querySelectorAll('.columns').length,
               belowLeft: below.left - main.left };
    });
    check(columns.furthest <= columns.width + 0.5,
      `the columns stay on the screen (to ${fmt(columns.furthest)} of ${fmt(columns.width)} px)`);
    check(columns.count >= 2 && near(columns.belowLeft, 0),
      `CO1 starts a new row of columns from the first (${columns.count} rows; "Below the fold" at ${fmt(columns.belowLeft)} px)`);
    await picture(page, 'news-html');
    await done('news', opened);
  }

  // Graphics.
  {
    const opened = await open('graphics.html');
    const { page } = opened;
    await page.waitForLoadState('load');
    const graphics = await page.evaluate(() => {
      const images = [...document.querySelectorAll('img')].map((img) => {
        const r = img.getBoundingClientRect();
        return { alt: img.alt, loaded: img.complete && img.naturalWidth > 0, width: r.width,
                 height: r.height };
      });
      const boxes = [...document.querySelectorAll('.graphic-missing')].map((el) => {
        const r = el.getBoundingClientRect();
        return { text: el.innerText, link: el.getAttribute('href'), width: r.width,
                 height: r.height };
      });
      return { images, boxes };
    });
    const picture = graphics.images.find((i) => i.alt === 'PICTURE.PNG');
    check(picture && picture.loaded && near(picture.width, px(1)) && near(picture.height, px(0.5)),
      `the picture beside the page is shown, 1 by 0.5 in (${fmt(picture?.width)} x ${fmt(picture?.height)} px)`);
    check(graphics.images.every((i) => i.loaded),
      `no broken image (${graphics.images.filter((i) => !i.loaded).map((i) => i.alt).join(', ')})`);
    const missing = graphics.boxes.find((b) => b.text.includes('MISSING.PNG'));
    check(missing && missing.text.includes('not found') && near(missing.width, px(2)) &&
          near(missing.height, px(1)),
      `the missing graphic is a labelled box of its size: ${JSON.stringify(missing?.text)} (${fmt(missing?.width)} x ${fmt(missing?.height)} px)`);
    const chart = graphics.boxes.find((b) => b.text.includes('CHART.PCX'));
    check(chart && chart.link === 'CHART.PCX' && chart.text.includes('not a picture'),
      `the PCX chart is a labelled link to its file: ${JSON.stringify(chart?.text)}`);
    await done('graphics', opened);
  }

  // A page without room for text.
  {
    const opened = await open('geometry.html');
    const { page } = opened;
    const text = await page.evaluate(() => {
      const p = window.paragraph('Text on a page');
      const range = document.createRange();
      range.selectNodeContents(p);
      return { lines: [...range.getClientRects()].filter((r) => r.width > 0).length,
               width: window.mainBox().width };
    });
    check(text.lines === 1 && text.width >= px(6),
      `the text has the default page's width (${fmt(text.width)} px, ${text.lines} line)`);
    await done('geometry', opened);
  }

  // A salvaged document.
  {
    const opened = await open('damaged.html');
    const { page } = opened;
    const cut = await page.evaluate(() => {
      const el = document.querySelector('.xyw-cut');
      if (!el) return null;
      const r = el.getBoundingClientRect();
      const before = window.textBox(document.querySelector('main'), 'Before the damage');
      return { text: el.innerText, visible: r.height > 0 && r.width > 0,
               after: before !== null && r.top >= before.bottom,
               border: getComputedStyle(el).borderTopStyle };
    });
    check(cut !== null && cut.visible && cut.after && cut.border !== 'none' &&
          cut.text.includes('could not be read past this point'),
      `the cut is marked visibly after the text read: ${JSON.stringify(cut?.text)}`);
    await done('damaged', opened);
  }
} finally {
  await browser.close();
}

if (failures.length > 0) {
  console.error(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
console.log('all browser checks passed');
