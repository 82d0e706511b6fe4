// Reads a level file's solution stroke (the path with id "solution") as points in the
// picture's own units, with the picture's viewBox. The level files use absolute M, L and
// C commands for it; anything else is reported rather than guessed.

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
  const add = (p) => points.push(p);
  for (const [, cmd, args] of d[1].matchAll(/([A-Za-z])([^A-Za-z]*)/g)) {
    const n = numbers(args);
    if (cmd === 'M' && n.length >= 2) {
      at = [n[0], n[1]];
      add(at);
      for (let i = 2; i + 1 < n.length; i += 2) add((at = [n[i], n[i + 1]]));
    } else if (cmd === 'L' && at) {
      for (let i = 0; i + 1 < n.length; i += 2) add((at = [n[i], n[i + 1]]));
    } else if (cmd === 'C' && at && n.length % 6 === 0) {
      for (let i = 0; i < n.length; i += 6) {
        const [p0, p1, p2, p3] = [at, [n[i], n[i + 1]], [n[i + 2], n[i + 3]], [n[i + 4], n[i + 5]]];
        const length = Math.hypot(p1[0] - p0[0], p1[1] - p0[1]) + Math.hypot(p2[0] - p1[0], p2[1] - p1[1]) +
          Math.hypot(p3[0] - p2[0], p3[1] - p2[1]);
        const parts = Math.max(1, Math.ceil(length / step));
        for (let k = 1; k <= parts; k++) {
          const t = k / parts, u = 1 - t;
          const a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
          add([a * p0[0] + b * p1[0] + c * p2[0] + e * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + e * p3[1]]);
        }
        at = p3;
      }
    } else {
      throw new Error(`the solution path uses "${cmd}${args.trim()}", which this reader does not follow`);
    }
  }
  if (points.length < 2) throw new Error('the solution path has fewer than two points');
  return { viewBox: { x, y, w, h }, points };
}
