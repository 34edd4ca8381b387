#!/usr/bin/env python3
"""Places the living world (walkers, crowds, props, ambient sounds, terrain tiles) in the
shipped maps and levels as one "World" object per scene file. Re-run after the level files
are regenerated: it replaces the lines it wrote and touches nothing else. "Mountains" also gets its terrain as
numbered tiles at three detail levels and a ride with its sound rig."""
import json
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_levels import line_gap  # noqa: E402

LEVELS = pathlib.Path(__file__).resolve().parent.parent / "assets" / "levels"


def sampler(doc):
    for o in doc["objects"]:
        for c in o.get("components", []):
            if c["type"] == "HeightFieldCollider":
                g = c["grid"]
                cols, rows, cw, cd = int(g[0]), int(g[1]), g[2], g[3]
                h, p = g[4:], o["position"]

                def height(x, z):
                    fx, fz = (x - p[0]) / cw, (z - p[2]) / cd
                    i = min(max(int(fx), 0), cols - 2)
                    j = min(max(int(fz), 0), rows - 2)
                    tx, tz = min(max(fx - i, 0), 1), min(max(fz - j, 0), 1)
                    a, b = h[j * cols + i], h[j * cols + i + 1]
                    c_, d = h[(j + 1) * cols + i], h[(j + 1) * cols + i + 1]
                    return p[1] + (a * (1 - tx) + b * tx) * (1 - tz) + (c_ * (1 - tx) + d * tx) * tz

                return height, (cols, rows, cw, cd, p, h)
    raise SystemExit("no height field")


def r3(v):
    return [round(x, 3) for x in v]


def shape(name, mesh, at, scale, color, extra=None):
    comp = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    comp.update(extra or {})
    return {"name": name, "position": r3(at), "children": [
        {"name": "Shape", "scale": r3(scale), "components": [comp]}]}


def figure_parts(shirt):
    skin = [0.85, 0.65, 0.5]
    legs = [0.2, 0.2, 0.3]
    return [
        {"name": "Body", "position": [0, 1.25, 0], "children": [
            {"name": "Shape", "scale": [0.5, 0.7, 0.3],
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": shirt}]}]},
        {"name": "Head", "position": [0, 1.75, 0], "children": [
            {"name": "Shape", "position": [0, 0.03, 0], "scale": [0.3, 0.3, 0.3],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": skin}]}]},
    ] + [
        {"name": side + "Arm", "position": [0.34 * s, 1.55, 0], "children": [
            {"name": "Shape", "position": [0, -0.3, 0], "scale": [0.12, 0.3, 0.12],
             "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": skin}]}]}
        for side, s in (("Left", -1), ("Right", 1))
    ] + [
        {"name": side + "Leg", "position": [0.13 * s, 0.9, 0], "children": [
            {"name": "Shape", "position": [0, -0.45, 0], "scale": [0.16, 0.45, 0.16],
             "components": [{"type": "MeshRenderer", "mesh": "capsule", "color": legs}]}]}
        for side, s in (("Left", -1), ("Right", 1))
    ]


def walker(name, at, path):
    return {"name": name, "position": r3([at[0], at[1] + 1.0, at[2]]), "components": [
        {"type": "CharacterController"},
        {"type": "Animator", "controller": "Walker"},
        {"type": "AIScript", "waypoints": path}],
        "children": figure_parts([0.3, 0.5, 0.3])}


def member(name, at, kind, yaw, extra=None):
    controller = "Seated" if kind == 2 else "Crowd"
    shirt = [[0.8, 0.2, 0.3], [0.3, 0.3, 0.8], [0.6, 0.6, 0.2]][kind]
    comps = [
        {"type": "CapsuleCollider", "size": [0.4, 1.8], "center": [0, 0.9, 0]},
        {"type": "Animator", "controller": controller},
        {"type": "CrowdController", "myCrowd": kind, "myRagd": "person"}]
    comps += extra or []
    return {"name": name, "position": r3(at), "rotation": [0, yaw, 0], "components": comps,
            "children": figure_parts(shirt)}


def crowd_group(g, group, cx, cz, rng):
    """Dancers, idlers, two people on a bench holding its back, two leaning on a railing."""
    crowd = []
    for i in range(6):
        x, z = cx + (i % 3) * 1.6, cz + (i // 3) * 1.6
        crowd.append(member("Dancer%d" % i, [x, g(x, z), z], 0, rng.randrange(360)))
    for i in range(3):
        x, z = cx + 6 + i * 1.5, cz
        crowd.append(member("Idler%d" % i, [x, g(x, z), z], 1, 180))
    bx, bz = cx, cz + 6
    bench_y = g(bx + 1.2, bz)
    crowd.append(shape("Bench", "box", [bx + 1.2, bench_y + 0.45, bz + 0.2], [3.2, 0.1, 0.6],
                       [0.45, 0.3, 0.15]))
    crowd.append(shape("BenchBack", "box", [bx + 1.2, bench_y + 0.9, bz + 0.55], [3.2, 0.5, 0.08],
                       [0.45, 0.3, 0.15]))
    base = "World/" + group + "/"
    for i in range(2):
        x = bx + i * 1.6 + 0.4
        crowd.append(member("Sitter%d" % i, [x, bench_y - 0.35, bz], 2, 180, [
            {"type": "IKController", "LeftHand": base + "BenchBack",
             "RightHand": base + "BenchBack", "Head": base + "Dancer1"}]))
    rx, rz = cx + 6, cz + 6
    crowd.append(shape("Railing", "box", [rx + 1.5, g(rx, rz) + 1.05, rz - 0.5], [4, 0.08, 0.08],
                       [0.7, 0.7, 0.75]))
    for i in range(2):
        x = rx + i * 2 + 0.5
        crowd.append(member("Leaner%d" % i, [x, g(x, rz), rz], 1, 180, [
            {"type": "IKController", "LeftHand": base + "Railing",
             "RightHand": base + "Railing", "Head": base + "Dancer4"}]))
    return {"name": group, "children": crowd}


# On a level, crowds and their banners keep this far from the drive line, so a player following
# the route does not run into people by accident; walker loops keep further off, since a walker
# turns late and drifts a few metres off its loop.
PEOPLE_CLEARANCE = 10.0
WALKER_CLEARANCE = 16.0


def drive_line(doc):
    """The route a player drives on a destination-chain level: the start, then each
    destination in the order the chain visits them."""
    objs = {o["name"]: o for o in doc["objects"]}
    points = [objs["PlayerStart"]["position"]]
    stops = {c["name"]: c for c in objs.get("PlayerControl", {}).get("children", [])}
    name = "Destination0"
    while name in stops:
        points.append(stops[name]["position"])
        nxt = next((c.get("next", "") for c in stops[name]["components"]
                    if c["type"] == "DestinationScript"), "")
        name = nxt.split("/")[-1]
    return [(p[0], p[2]) for p in points]



def loop_gap(pts, line):
    """Closest a closed loop of waypoints comes to the drive line, sampled every metre."""
    best = float("inf")
    for (x0, z0), (x1, z1) in zip(pts, pts[1:] + pts[:1]):
        steps = max(1, int(math.dist((x0, z0), (x1, z1))))
        for i in range(steps + 1):
            t = i / steps
            best = min(best, line_gap(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, line))
    return best


def world(doc, scene, road_z, crowd_at, rng, walkers_per_path=1, extra_crowds=(), keep_off=None):
    height, _ = sampler(doc)
    g = lambda x, z: height(x, z)
    children = []
    # Walkers on loops beside the road, both sides; on a level, moved out until the loop and
    # the walker's start are clear of the drive line.
    walkers = []
    for k, z0 in enumerate(road_z):
        side = -1 if k % 2 else 1
        x0 = side * 9.0
        pts = [(x0, z0), (x0, z0 + 60), (x0 + side * 30, z0 + 60), (x0 + side * 30, z0)]
        while keep_off and min(loop_gap(pts, keep_off), line_gap(x0, z0 - 25, keep_off)) < WALKER_CLEARANCE:
            x0 += side
            pts = [(x0, z0), (x0, z0 + 60), (x0 + side * 30, z0 + 60), (x0 + side * 30, z0)]
        path_name = "Path%d" % k
        wps = [{"name": "P%d" % i, "position": r3([x, g(x, z) + 0.5, z]),
                "components": [{"type": "WaypointGizmos", "wayPointName": "waypoint"}]}
               for i, (x, z) in enumerate(pts)]
        children.append({"name": path_name, "children": wps})
        loop = ["World/%s/P%d" % (path_name, i) for i in range(len(pts))]
        for m in range(walkers_per_path):
            # Spread along the loop's first side, each a little behind the last.
            zs = z0 - 25 + 70 * m / walkers_per_path
            walkers.append(walker("Walker%d" % len(walkers), [x0, g(x0, zs), zs],
                                  loop[1:] + loop[:1] if zs > z0 else loop))
    children.append({"name": "Walkers", "children": walkers})
    cx, cz = crowd_at
    if keep_off:
        # The crowd and its banners (at cx - 4) step away from the line on their side.
        side = 1 if cx >= 0 else -1
        spots = lambda: [(cx + dx, cz + dz) for dx in (-4.0, 0.0, 9.5) for dz in (0.0, 6.0)]
        while min(line_gap(x, z, keep_off) for x, z in spots()) < PEOPLE_CLEARANCE:
            cx += side
    children.append(crowd_group(g, "Crowd", cx, cz, rng))
    for k, (gx, gz) in enumerate(extra_crowds):
        children.append(crowd_group(g, "Crowd%d" % (k + 1), gx, gz, rng))
    # Banners that flap when hit.
    props = []
    for i in range(2):
        x, z = cx - 4, cz + i * 4
        props.append({"name": "Banner%d" % i, "position": r3([x, g(x, z) + 1.5, z]),
                      "components": [{"type": "BoxCollider", "size": [0.2, 3, 2]},
                                     {"type": "AudioSource", "clip": "cloth_flap"},
                                     {"type": "Cloth", "cloth": "World/Props/Banner%d" % i}],
                      "children": [{"name": "Shape", "scale": [0.05, 3, 2], "components": [
                          {"type": "MeshRenderer", "mesh": "box", "color": [0.9, 0.1, 0.1]}]}]})
    # A glass shelter, a billboard screen and parked scenery vehicles.
    sx, sz = -14.0, cz - 20
    sy = g(sx, sz)
    props.append({"name": "BusShelter", "position": r3([sx, sy, sz]),
                  "components": [{"type": "Obscured", "stoppedMaterial": "ShelterFrame"}],
                  "children": [
                      {"name": "Roof", "position": [0, 2.6, 0], "scale": [4, 0.1, 2],
                       "components": [{"type": "MeshRenderer", "mesh": "box",
                                       "material": "ShelterFrame", "color": [0.3, 0.3, 0.3]}]},
                      {"name": "Glass", "position": [0, 1.3, 0.95], "scale": [4, 2.5, 0.05],
                       "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Glass",
                                       "color": [0.6, 0.8, 0.9, 0.35], "renderQueue": 3000}]}]})
    props.append({"name": "Billboard", "position": r3([14, g(14, cz - 30) + 4, cz - 30]),
                  "rotation": [0, -90, 0],
                  "components": [{"type": "PlayMovieOnGaze", "fileName": "trailer.mp4",
                                  "stoppedVideoMat": "ScreenOff", "playedVideoMat": "ScreenOn"}],
                  "children": [{"name": "Screen", "scale": [8, 4.5, 0.2], "components": [
                      {"type": "MeshRenderer", "mesh": "box", "material": "ScreenOff",
                       "color": [0.1, 0.1, 0.12]}]}]})
    for i in range(2):
        x, z = 16 + i * 5, cz - 45
        props.append({"name": "ParkedVan%d" % i, "position": r3([x, g(x, z) + 0.8, z]),
                      "components": [{"type": "BoxCollider", "size": [2, 1.6, 4.5]},
                                     {"type": "MoveForward"},
                                     {"type": "MovingCar", "movingPoint": [
                                         "World/Paths/Route%d" % i]}],
                      "children": [{"name": "Shape", "scale": [2, 1.6, 4.5], "components": [
                          {"type": "MeshRenderer", "mesh": "box", "color": [0.9, 0.9, 0.85]}]}]})
    children.append({"name": "Props", "children": props})
    children.append({"name": "Paths", "children": [
        {"name": "Route%d" % i, "position": r3([16 + i * 5, 0, cz + 40])} for i in range(2)]})
    # Ambient sounds started by timers from the scene's start.
    children.append({"name": "Ambient", "children": [
        {"name": "Wind", "components": [
            {"type": "AudioSource", "clip": "wind", "loop": True},
            {"type": "audioTimer", "AudioFile": "World/Ambient/Wind", "timer": 4.5}]},
        {"name": "Birds", "components": [
            {"type": "AudioSource", "clip": "birds"},
            {"type": "audioTimeLoop", "AudioFile": "World/Ambient/Birds", "timer": 2}]}]})
    return {"name": "World", "children": children}


def tiles(doc, tile_cells=8):
    """The height field as numbered tiles: high copies with every vertex, medium with every
    second, low with the corners only (a tile's copies share its edges' corner heights)."""
    _, (cols, rows, cw, cd, p, h) = sampler(doc)
    out = []
    n = 0
    for tj in range(0, rows - 1, tile_cells):
        for ti in range(0, cols - 1, tile_cells):
            n += 1
            for label, step in (("High", 1), ("Medium", 2), ("Low", 2 * tile_cells)):
                ids = sorted(set(list(range(0, tile_cells + 1, step)) + [tile_cells]))
                hs = [round(h[(tj + j) * cols + ti + i], 2) for j in ids for i in ids]
                size = [cw * tile_cells, cd * tile_cells]
                centre = [p[0] + (ti + tile_cells / 2) * cw, p[1], p[2] + (tj + tile_cells / 2) * cd]
                obj = {"name": "%s %d" % (label, n), "position": r3(centre), "components": [
                    {"type": "MeshRenderer", "shading": "Terrain", "color": [0.7, 0.45, 0.3]},
                    {"type": "TerrainTileMesh",
                     "grid": [len(ids), len(ids), size[0] / (len(ids) - 1),
                              size[1] / (len(ids) - 1)] + hs},
                    {"type": "TerrainLOD", "DistanceLOD1": 300, "DistanceLOD2": 600}]}
                out.append(obj)
    return {"name": "TerrainTiles", "children": out}


def ride(doc):
    height, _ = sampler(doc)
    y = height(-60, -200)
    return {"name": "Ride", "position": r3([-60, y, -200]), "components": [
        {"type": "VelocityPositionRattler", "FirstPosition": r3([-60, y, -200]),
         "car": "Ride/Cart", "audioFile": "Ride/Rattle", "Train": "Ride/Train",
         "Cheers": "Ride/Cheers"}], "children": [
        {"name": "Cart", "position": [0, 6, 40], "children": [
            {"name": "Shape", "scale": [3, 2, 6], "components": [
                {"type": "MeshRenderer", "mesh": "box", "color": [0.8, 0.1, 0.1]}]}]},
        {"name": "Rail", "position": [0, 5, 20], "scale": [0.3, 0.3, 60], "components": [
            {"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.3, 0.3]}]},
        {"name": "Rattle", "components": [{"type": "AudioSource", "clip": "rattle", "loop": True,
                                           "playOnEnable": True}]},
        {"name": "Train", "components": [{"type": "AudioSource", "clip": "train", "loop": True,
                                          "playOnEnable": True}]},
        {"name": "Cheers", "components": [{"type": "AudioSource", "clip": "cheers"}]}]}


def drop_renderer(line):
    comma = line.rstrip().endswith(",")
    obj = json.loads(line.strip().rstrip(","))
    obj["components"] = [c for c in obj["components"] if c["type"] != "MeshRenderer"]
    return json.dumps(obj, separators=(",", ":")) + ("," if comma else "")


def place(file, road_z, crowd_at, seed, mountains=False, **world_args):
    path = LEVELS / file
    lines = path.read_text().splitlines()
    doc = json.loads("\n".join(lines))
    rng = random.Random(seed)
    if "level" in doc:
        world_args["keep_off"] = drive_line(doc)
    added = [world(doc, file, road_z, crowd_at, rng, **world_args)]
    if mountains:
        added.append(tiles(doc, tile_cells=2))
        added.append(ride(doc))
    names = {o["name"] for o in added}
    keep = []
    for line in lines:
        stripped = line.strip().rstrip(",")
        if mountains and stripped.startswith("{\"name\":\"Terrain\"") and "HeightFieldCollider" in line:
            # The tiles draw the ground: the height field's own renderer would draw it twice.
            line = drop_renderer(line)
        if stripped.startswith("{\"name\":"):
            try:
                if json.loads(stripped).get("name") in names:
                    continue
            except json.JSONDecodeError:
                pass
        keep.append(line)
    # The objects list closes with "]}" on the last line; the new objects go just before it.
    end = len(keep) - 1
    while not keep[end].strip().startswith("]"):
        end -= 1
    if not keep[end - 1].rstrip().endswith(","):
        keep[end - 1] = keep[end - 1].rstrip() + ","
    new = [json.dumps(o, separators=(",", ":")) + "," for o in added]
    new[-1] = new[-1][:-1]
    path.write_text("\n".join(keep[:end] + new + keep[end:]) + "\n")


if __name__ == "__main__":
    place("valley.json", [-300, -100, 100, 300], (12, 150), 1)
    place("desert.json", [-300, -100, 100, 300], (12, 150), 2)
    # The heaviest map: 1024 tiles, 200 walkers on 50 loops, 104 crowd members in 8 groups.
    place("mountains.json", [-450 + 18 * k for k in range(50)], (12, 150), 3, mountains=True,
          walkers_per_path=4,
          extra_crowds=[(-30, -300), (30, -150), (-30, 0), (30, 300), (-30, 400), (30, -400), (-30, 200)])
    place("level01.json", [-90, -20, 40], (8, 104), 4)
    place("level02.json", [-90, -20, 40], (8, 104), 5)
    place("level03.json", [-90, -20, 40], (10, 104), 6)
