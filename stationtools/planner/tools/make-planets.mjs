#!/usr/bin/env node
// Writes the planetary series files PLANETS.NDX and PLANETS.DAT from the
// published VSOP87 series of date (VSOP87D), truncated, for the planner's tests.
//
//   node make-planets.mjs <vsop87-folder> <out-folder> sun|planets
//
// <vsop87-folder> holds vsop87D<planet>.js modules, each exporting
// { L: { "0": [[A, B, C], ...], ... }, B: {...}, R: {...} }, as the npm
// package "astronomia" ships them in its data folder.
//   sun      only the Earth's series (all the Sun needs), fine truncation
//   planets  Venus, Earth, Mars, Jupiter and Saturn, coarse truncation, for
//            the planets' places and physical ephemerides
//
// PLANETS.NDX: one record of 36 little-endian int16 per body 0..8 (0 Sun,
// 1 Mercury .. 8 Neptune): [0] first term in PLANETS.DAT, [1 + 12 i + 2 j]
// count of coordinate i (L, B, R) and power j; the other elements are 0.
// PLANETS.DAT: terms of three little-endian doubles A, B, C, a body's blocks
// in the order L0..L5, B0..B5, R0..R5. Records of bodies left out (the Sun's
// among them) hold no terms.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [, , srcDir, outDir, mode] = process.argv;
if (!srcDir || !outDir || !['sun', 'planets'].includes(mode)) {
  console.error('usage: make-planets.mjs <vsop87-folder> <out-folder> sun|planets');
  process.exit(2);
}

const names = [null, 'mercury', 'venus', 'earth', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune'];
// A term is kept when its largest contribution over 1900..2100 (|tau| <= 0.1)
// reaches the threshold (radians for L and B, AU for R).
const tauMax = 0.1;
const threshold = mode === 'sun' ? { 3: 5e-8 } : { 2: 1e-5, 3: 1e-5, 4: 1e-5, 5: 1e-5, 6: 1e-5 };

async function load(name) {
  const mod = await import(pathToFileURL(path.join(srcDir, `vsop87D${name}.js`)).href);
  return mod.default;
}

function truncate(series, eps) {
  const kept = {};
  for (const c of ['L', 'B', 'R']) {
    kept[c] = [];
    for (let j = 0; j < 6; ++j) {
      const block = (series[c] && series[c][String(j)]) || [];
      kept[c].push(block.filter(([A]) => Math.abs(A) * tauMax ** j >= eps));
    }
  }
  return kept;
}

function evaluate(series, tau) {
  const out = {};
  for (const c of ['L', 'B', 'R']) {
    let sum = 0;
    for (let j = 0; j < 6; ++j) {
      const block = Array.isArray(series[c]) ? series[c][j] : (series[c] && series[c][String(j)]) || [];
      let s = 0;
      for (const [A, B, C] of block) s += A * Math.cos(B + C * tau);
      sum += s * tau ** j;
    }
    out[c] = sum;
  }
  return out;
}

const ndx = Buffer.alloc(9 * 72);
const terms = [];
for (let body = 1; body <= 8; ++body) {
  if (!(body in threshold)) continue;
  const full = await load(names[body]);
  const kept = truncate(full, threshold[body]);
  const first = terms.length;
  if (first > 32767) throw new Error('term index beyond int16');
  ndx.writeInt16LE(first, body * 72);
  const counts = [];
  ['L', 'B', 'R'].forEach((c, i) => {
    kept[c].forEach((block, j) => {
      ndx.writeInt16LE(block.length, body * 72 + 2 * (1 + 12 * i + 2 * j));
      counts.push(block.length);
      for (const t of block) terms.push(t);
    });
  });
  // Worst difference to the whole series over the years it is meant for.
  let worst = { L: 0, B: 0, R: 0 };
  for (let tau = -tauMax; tau <= tauMax; tau += tauMax / 200) {
    const a = evaluate(full, tau);
    const b = evaluate(kept, tau);
    for (const c of ['L', 'B', 'R']) worst[c] = Math.max(worst[c], Math.abs(a[c] - b[c]));
  }
  const arcsec = (x) => (x * 206264.806).toFixed(3);
  console.log(`${names[body]}: terms ${counts.join(' ')}; worst L ${arcsec(worst.L)}" B ${arcsec(worst.B)}" R ${worst.R.toExponential(2)} AU`);
}

const dat = Buffer.alloc(terms.length * 24);
terms.forEach(([A, B, C], k) => {
  dat.writeDoubleLE(A, k * 24);
  dat.writeDoubleLE(B, k * 24 + 8);
  dat.writeDoubleLE(C, k * 24 + 16);
});
fs.mkdirSync(outDir, { recursive: true });
fs.writeFileSync(path.join(outDir, 'PLANETS.NDX'), ndx);
fs.writeFileSync(path.join(outDir, 'PLANETS.DAT'), dat);
console.log(`${terms.length} terms, ${dat.length} bytes`);
