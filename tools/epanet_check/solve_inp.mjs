// Runs EPANET (epanet-js) on one .inp file and prints, as JSON, the head of
// every node and the flow of every link by their ids. Used by the engine's
// tests to cross-check netcalc's hydraulic solution.
//   node solve_inp.mjs network.inp
import { Project, Workspace, CountType, NodeProperty, LinkProperty } from "epanet-js";
import fs from "fs";

const inp = fs.readFileSync(process.argv[2]);
const ws = new Workspace();
await ws.loadModule();
const model = new Project(ws);
ws.writeFile("net.inp", inp);
model.open("net.inp", "net.rpt", "net.out");
model.solveH();
const heads = {};
for (let i = 1; i <= model.getCount(CountType.NodeCount); i++)
  heads[model.getNodeId(i)] = model.getNodeValue(i, NodeProperty.Head);
const flows = {};
for (let i = 1; i <= model.getCount(CountType.LinkCount); i++)
  flows[model.getLinkId(i)] = model.getLinkValue(i, LinkProperty.Flow);
model.close();
process.stdout.write(JSON.stringify({ heads, flows }) + "\n");
