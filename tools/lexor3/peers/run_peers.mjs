// Runs the npm language identifiers franc, eld, tinyld and languagedetect
// on the held-out sample ("bucket<TAB>code<TAB>text" lines) and prints
// "peer<TAB>bucket<TAB>code<TAB>answer<TAB>microseconds" lines.
// Usage: node run_peers.mjs SAMPLE.tsv (with the four packages installed
// beside it or on NODE_PATH).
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
  .map((l) => { const [b, c, ...t] = l.split('\t'); return [b, c, t.join('\t')]; });
for (const [name, detect] of Object.entries(detectors)) {
  for (const [bucket, code, text] of rows) {
    const start = process.hrtime.bigint();
    const answer = detect(text) || '';
    const micros = Number(process.hrtime.bigint() - start) / 1000;
    console.log([name, bucket, code, answer, micros.toFixed(1)].join('\t'));
  }
}
