// Runs the npm language identifiers franc, eld, tinyld and languagedetect
// on held-out pieces ("bucket<TAB>code<TAB>source<TAB>text" lines) and
// prints "peer<TAB>bucket<TAB>code<TAB>source<TAB>answer<TAB>microseconds"
// lines, the time being the median of five calls.
// Usage: node run_peers.mjs PIECES.tsv, from a folder whose node_modules
// holds the four packages.
import { readFileSync } from 'node:fs';
import { franc } from 'franc';
import { eld } from 'eld/large';
import { detect as tinyld } from 'tinyld';
import LanguageDetect from 'languagedetect';

const detectors = {
  franc: (t) => franc(t, { minLength: 1 }),
  eld: (t) => eld.detect(t).language,
  tinyld: (t) => tinyld(t),
  languagedetect: (() => {
    const d = new LanguageDetect();
    d.setLanguageType('iso2');
    return (t) => (d.detect(t, 1)[0] || [''])[0];
  })(),
};

const rows = readFileSync(process.argv[2], 'utf8').split('\n').filter(Boolean)
  .map((l) => { const [b, c, s, ...t] = l.split('\t'); return [b, c, s, t.join('\t')]; });
const out = [];
for (const [name, detect] of Object.entries(detectors)) {
  for (const [bucket, code, source, text] of rows) {
    let answer = '';
    const times = [];
    for (let i = 0; i < 5; ++i) {
      const start = process.hrtime.bigint();
      answer = detect(text) || '';
      times.push(Number(process.hrtime.bigint() - start) / 1000);
    }
    times.sort((a, b) => a - b);
    out.push([name, bucket, code, source, answer, times[2].toFixed(2)].join('\t'));
    if (out.length >= 10000) { console.log(out.join('\n')); out.length = 0; }
  }
}
if (out.length) console.log(out.join('\n'));
