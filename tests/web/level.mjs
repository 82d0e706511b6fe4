// Reads a level file's solution stroke (the path with id "solution") as points in the
// picture's own units, with the picture's viewBox, a point every `step` units or so. The
// level files use absolute M, L, Q and C commands for it; anything else is reported rather
// than guessed.

function numbers(text) {
  return (text.match(/-?(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?/gi) || []).map(Number);
}

export function levelStroke(svg, step = 6) {
  const root = svg.match(/<svg\b[^>]*\bviewBox="([^"]+)"/);
  if (!root) throw new Error('the level file has no viewBox');
  const [x, y, w, h] = numbers(root[1]);
  const tag = svg.match(/<path\b[^>]*\bid="solution"[^>]*>/);
  if (!tag) throw new Error('the level file has no path with id="solution"');
  const d = tag[0].match(/\bd="([^"]+)"/);
  if (!d) throw new Error('the solution path has no d attribute');

  const points = [];
  let at = null;
  // A curve through `controls` (after the current point), in steps of about `step` units.
  const curve = (controls, at1) => {
    const all = [at, ...controls];
    let length = 0;
    for (let i = 1; i < all.length; i++) length += Math.hypot(all[i][0] - all[i - 1][0], all[i][1] - all[i - 1][1]);
    const parts = Math.max(1, Math.ceil(length / step));
    for (let k = 1; k <= parts; k++) points.push(at1(k / parts, all));
    at = all[all.length - 1];
  };
  const lerp = (t, [p0, p1]) => [p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t];
  const quad = (t, [p0, p1, p2]) => {
    const u = 1 - t;
    return [u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]];
  };
  const cubic = (t, [p0, p1, p2, p3]) => {
    const u = 1 - t, a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    return [a * p0[0] + b * p1[0] + c * p2[0] + e * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + e * p3[1]];
  };
  const pairs = (n) => {
    const out = [];
    for (let i = 0; i + 1 < n.length; i += 2) out.push([n[i], n[i + 1]]);
    return out;
  };
  for (const [, cmd, args] of d[1].matchAll(/([A-Za-z])([^A-Za-z]*)/g)) {
    const p = pairs(numbers(args));
    const per = { M: 1, L: 1, Q: 2, C: 3 }[cmd];
    if (!per || p.length === 0 || p.length % per !== 0 || (cmd !== 'M' && !at)) {
      throw new Error(`the solution path uses "${cmd}${args.trim()}", which this reader does not follow`);
    }
    if (cmd === 'M') {
      at = p[0];
      points.push(at);
      for (const q of p.slice(1)) curve([q], lerp);
    } else {
      for (let i = 0; i < p.length; i += per) curve(p.slice(i, i + per), { L: lerp, Q: quad, C: cubic }[cmd]);
    }
  }
  if (points.length < 2) throw new Error('the solution path has fewer than two points');
  return { viewBox: { x, y, w, h }, points };
}
