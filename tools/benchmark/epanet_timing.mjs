// Times EPANET (epanet-js, a WebAssembly build) solving .inp files, without its start-up:
// the module is loaded once, then every line read from standard input names an .inp file
// that is opened, solved (hydraulics) and closed; the elapsed milliseconds of those three
// steps are printed, one line per file. Used by netcalc_epanet_benchmark.py.
//   node epanet_timing.mjs   (run from a folder where epanet-js is installed)
import { Project, Workspace } from "epanet-js";
import fs from "fs";
import readline from "readline";

const ws = new Workspace();
await ws.loadModule();
const lines = readline.createInterface({ input: process.stdin });
for await (const path of lines) {
  if (!path) continue;
  const inp = fs.readFileSync(path);
  ws.writeFile("net.inp", inp);
  const start = performance.now();
  const model = new Project(ws);
  model.open("net.inp", "net.rpt", "net.out");
  model.solveH();
  model.close();
  const elapsed = performance.now() - start;
  process.stdout.write(`${elapsed}\n`);
}
