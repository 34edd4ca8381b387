#!/usr/bin/env python3
"""Writes the level files assets/levels/levelNN.json and the free-roam maps.

The files are what the game loads; this script only saves writing 32 of them by hand.
Run it from the repository root after changing the table below.
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "levels")

SHAPES = ["hills", "ramps", "harbour", "town", "canyon"]
FLOOR = 36.0  # half-width of the ground the drive line keeps to
MAX_SLOPE_DEG = 20.0  # along the drive line; a car of 2 m x 4.5 m climbs 25 degrees


def height(shape, amp, seed, x, z):
    """Ground height; the floor the drive line keeps to (|x| below FLOOR) stays gentle on
    every shape, and hills, canyon walls and the harbour basin rise or fall beyond it."""
    side = min(1.0, max(0.0, abs(x) - FLOOR) / 50.0)
    wave = math.sin(x * 0.05 + seed) * math.cos(z * 0.04 + seed * 0.7)
    if shape == "hills":
        return amp * (0.3 + 2.0 * side) * (wave + 1.0)
    if shape == "ramps":
        return amp * 0.4 * (wave + 1.0) * side
    if shape == "harbour":
        # Land falls towards a basin on the east side.
        return max(-3.0, amp * 0.3 * (wave + 1.0) - max(0.0, x - 40.0) * 0.15)
    if shape == "town":
        return 0.3 * amp * side * (wave + 1.0)
    # canyon: walls rise away from the floor
    return amp * 0.2 * (wave + 1.0) + (side ** 2) * 25.0


def terrain(shape, amp, seed, cols, cell):
    size = (cols - 1) * cell
    heights = []
    for r in range(cols):
        for c in range(cols):
            x = -size / 2 + c * cell
            z = -size / 2 + r * cell
            heights.append(round(height(shape, amp, seed, x, z), 3))
    colours = {"hills": [0.35, 0.55, 0.25], "ramps": [0.6, 0.55, 0.4], "harbour": [0.5, 0.5, 0.45],
               "town": [0.45, 0.45, 0.45], "canyon": [0.7, 0.45, 0.3]}
    return {
        "name": "Terrain", "tag": "Terrain", "position": [-size / 2, 0, -size / 2],
        "components": [
            {"type": "HeightFieldCollider", "grid": [cols, cols, cell, cell] + heights},
            {"type": "MeshRenderer", "mesh": "heightField", "shading": "Terrain",
             "color": colours[shape]},
        ],
    }


def box(name, pos, size, colour, tag=None, trigger=False, mesh="box", extra=None, rot=None):
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "components": [{"type": "BoxCollider", "size": size}]}
    if trigger:
        o["components"][0]["trigger"] = True
    if rot:
        o["rotation"] = rot
    if tag:
        o["tag"] = tag
    if mesh:
        renderer = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
        if len(colour) == 4 and colour[3] < 1:
            renderer["renderQueue"] = 3000  # see-through markers draw after the solid world
        o["children"] = [{"name": "Shape", "scale": size, "components": [renderer]}]
    if extra:
        o["components"] += extra
    return o


def ui(name, anchor, pivot, size, pos, extra=None, children=None, active=None):
    o = {"name": name, "components": [
        {"type": "UiRect", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
         "sizeDelta": size, "anchoredPosition": pos}]}
    if extra:
        # The radar and the HUD only show things; they never take a press meant for a button.
        for c in extra:
            if c["type"] == "Image":
                c["raycastTarget"] = False
        o["components"] += extra
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def radar(world):
    """Bottom-left radar: the window and its mask share a placement, the map turns and
    slides inside the mask, the arrow and the dummy are children of the map, the target
    icon a child of the window anchored at its centre."""
    corner = [0, 0]
    mid = [0.5, 0.5]
    window = ui("MiniMap", corner, mid, [200, 200], [100, 100], [{"type": "Mask"}], [
        ui("TargetIcon", mid, mid, [18, 18], [0, 0], [{"type": "Image", "sprite": "radar-target"}])])
    mask = ui("MiniMapMask", corner, mid, [200, 200], [100, 100], [{"type": "Mask", "enabled": False}], [
        ui("Map", mid, mid, [1000, 1000], [0, 0], [
            {"type": "Image", "sprite": "radar-map"},
            {"type": "MiniMapGTA", "playerIcon": "Canvas/MiniMapMask/Map/PlayerIcon",
             "dummyIcon": "Canvas/MiniMapMask/Map/DummyIcon", "viewArea": "Canvas/MiniMap",
             "maskRect": "Canvas/MiniMapMask", "targets": ["Canvas/MiniMap/TargetIcon"],
             "terrainScale": [world, world], "cirularView": True}], [
            ui("PlayerIcon", mid, mid, [16, 16], [0, 0], [{"type": "Image", "sprite": "radar-player"}]),
            ui("DummyIcon", mid, mid, [1, 1], [0, 0], [{"type": "Image", "color": [1, 1, 1, 0]}]),
        ])])
    return [dict(window, parent="Canvas"), dict(mask, parent="Canvas")]


def hud(gates):
    mid = [0.5, 0.5]
    items = [
        ui("Parking", [0.5, 0.2], mid, [160, 24], [0, 0], None, [
            ui("Fill", mid, mid, [160, 24], [0, 0], [{"type": "Image", "sprite": "parking-fill",
                                                     "fillAmount": 0}])]),
        ui("BlackOut", mid, mid, [4000, 4000], [0, 0], [
            {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": False}, {"type": "Animator"}]),
        ui("HealthBar", [0.5, 0.95], mid, [200, 16], [0, 0], None, [
            ui("Fill", [0, 0.5], [0, 0.5], [200, 16], [0, 0], [
                {"type": "Image", "sprite": "health", "color": [0.2, 0.9, 0.2, 1]}])]),
    ]
    if gates:
        items.append(ui("CourseIcons", [0.5, 0.9], mid, [40 * gates, 32], [0, 0], None, [
            ui("Icon%d" % i, mid, mid, [28, 28], [40 * i - 20 * (gates - 1), 0],
               [{"type": "Image", "sprite": "gate-icon", "color": [1, 1, 1, 1]}])
            for i in range(gates)]))
    return [dict(o, parent="Canvas") for o in items]


def zone(name, pos, one_way, course=None, kind=None, size=(12, 6, 12)):
    comp = {"type": "LevelClear", "parkingImage": "Canvas/Parking/Fill",
            "blackImage": "Canvas/BlackOut", "oneWay": one_way}
    if course:
        comp["checkPointObject"] = course
    if kind == "ambulance":
        comp["ambulanceMission"] = True
        comp["pickUpPatient"] = "Patient"
    if kind == "rescue":
        comp["rescueMission"] = True
        comp["sittingBackObject"] = "SittingBack"
    return box(name, pos, list(size), [0.2, 0.4, 1.0, 0.5], trigger=True, mesh="cylinder",
               extra=[comp])


# Pieces a level places many times; instances name them with "template".
TEMPLATES = {
    "Gate": {"name": "Gate", "components": [
        {"type": "BoxCollider", "size": [14, 6, 2], "trigger": True}, {"type": "Checkpoint"}],
        "children": [{"name": "Arch", "scale": [14, 6, 0.5], "components": [
            {"type": "MeshRenderer", "mesh": "box"}]}]},
    "Ring": {"name": "Ring", "components": [
        {"type": "SphereCollider", "radius": 3, "trigger": True}, {"type": "AudioSource"},
        {"type": "Ring", "clearSFX": "ring"}, {"type": "SpriteRenderer", "sprite": "ring"}],
        "children": [{"name": "Shape", "scale": [6, 6, 6], "components": [
            {"type": "MeshRenderer", "mesh": "ring", "color": [1, 0.85, 0.1]}]}]},
    "Crate": {"name": "Crate", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}],
              "children": [{"name": "Shape", "scale": [2, 2, 2], "components": [
                  {"type": "MeshRenderer", "mesh": "box", "color": [0.6, 0.4, 0.2]}]}]},
}


def check_drive_line(h, points, k):
    """Keeps every stretch between objectives under MAX_SLOPE_DEG, sampled every metre."""
    worst = 0.0
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        steps = max(1, int(math.dist((x0, z0), (x1, z1))))
        for i in range(steps):
            a, b = i / steps, (i + 1) / steps
            xa, za = x0 + (x1 - x0) * a, z0 + (z1 - z0) * a
            xb, zb = x0 + (x1 - x0) * b, z0 + (z1 - z0) * b
            run = math.dist((xa, za), (xb, zb))
            worst = max(worst, math.degrees(math.atan2(abs(h(xb, zb) - h(xa, za)), run)))
    if worst > MAX_SLOPE_DEG:
        raise SystemExit("level %d: drive line climbs %.1f degrees" % (k, worst))
    return worst


def line_gap(x, z, points):
    """Distance from (x, z) to the nearest stretch of the drive line."""
    best = float("inf")
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        dx, dz = x1 - x0, z1 - z0
        t = max(0.0, min(1.0, ((x - x0) * dx + (z - z0) * dz) / max(1e-9, dx * dx + dz * dz)))
        best = min(best, math.dist((x, z), (x0 + t * dx, z0 + t * dz)))
    return best


# What stands beside the drive line keeps this far from it: a car cuts the corners between
# objectives, and an obstacle on the way would be a crash nobody could avoid at speed.
LINE_CLEARANCE = 9.0

# The enemy cars' driving (`EnemyChaser`): they chase a car within `aggroRadius` of their post
# at 36 km/h, below the 40 km/h a car cruises at, so a player can get away; a parked car is
# rammed at that speed, which costs health, every few seconds.
ENEMY = {"aggroRadius": 14, "speed": 10, "acceleration": 6, "turnSpeed": 90, "cooldown": 2.5,
         "rideHeight": 0.7}
# A post stands this far from the drive line: its reach plus the corners a car cuts.
ENEMY_CLEARANCE = ENEMY["aggroRadius"] + 10.0


TRACK_WIDTH = 5.0
TRACK_PIECE = 4.0  # metres of track a flat piece covers; shorter pieces hug the ground better


def track(points, h):
    """A dirt track along the drive line, drawn only: flat pieces laid on the ground, each
    tilted to the slope under it, so a player sees the way from one objective to the next."""
    pieces = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        run = math.dist((x0, z0), (x1, z1))
        steps = max(1, int(math.ceil(run / TRACK_PIECE)))
        dx, dz = (x1 - x0) / run, (z1 - z0) / run
        rx, rz = dz, -dx  # the track's right-hand side
        for i in range(steps):
            a, b = i / steps, (i + 1) / steps
            xa, za = x0 + (x1 - x0) * a, z0 + (z1 - z0) * a
            xb, zb = x0 + (x1 - x0) * b, z0 + (z1 - z0) * b
            xm, zm = (xa + xb) / 2, (za + zb) / 2
            half = TRACK_WIDTH / 2
            rise = h(xb, zb) - h(xa, za)
            tilt = h(xm + rx * half, zm + rz * half) - h(xm - rx * half, zm - rz * half)
            length = run / steps
            y = max(h(xa, za), h(xb, zb), h(xm, zm)) + 0.12
            pieces.append({
                "name": "Piece%d" % len(pieces), "position": [round(xm, 3), round(y, 3), round(zm, 3)],
                "rotation": [round(-math.degrees(math.atan2(rise, length)), 2),
                             round(math.degrees(math.atan2(dx, dz)), 2),
                             round(math.degrees(math.atan2(tilt, TRACK_WIDTH)), 2)],
                "scale": [TRACK_WIDTH, 1, round(length + 0.6, 3)],
                "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.5, 0.42, 0.3]}]})
    return {"name": "Track", "children": pieces}


def level(k):
    rng = random.Random(1000 + k)
    shape = SHAPES[(k - 1) % len(SHAPES)]
    amp = 1.0 + 0.25 * k
    seed = k * 1.7
    cols, cell = 33, 8.0
    world = (cols - 1) * cell
    half = world / 2
    h = lambda x, z: height(shape, amp, seed, x, z)

    timed = k % 6 != 0
    objs = []
    objs.append({"name": "MyRCCMainCamera", "tag": "MainCamera", "position": [0, 5, -half + 10],
                 "components": [{"type": "Camera", "farClip": 2000},
                                {"type": "FollowCamera", "distance": 9, "height": 3.5}]})
    objs.append(terrain(shape, amp, seed, cols, cell))
    start_z = -half + 28
    objs.append({"name": "PlayerStart", "position": [0, round(h(0, start_z) + 1.5, 3), start_z]})

    # The drive line: points ahead, weaving more as the levels grow.
    count = 3 + k // 3
    span = (half - 30) - (start_z + 30)
    weave = min(FLOOR - 8, 4 + k * 0.9)
    line = []
    for i in range(count):
        z = start_z + 30 + span * i / max(1, count - 1)
        x = weave * math.sin(i * 1.3 + k) if i else 0.0
        line.append((round(x, 2), round(z, 2)))
    up = lambda x, z, lift=2.0: [x, round(h(x, z) + lift, 3), z]
    check_drive_line(h, [(0.0, start_z)] + line, k)

    # Which mission pieces this level uses.
    mode = ("chain" if k <= 6 else "gates" if k <= 9 else "finalgate" if k <= 12 else
            "rescue" if k <= 15 else "ambulance" if k <= 18 else "valet" if k <= 21 else
            ["chain", "gates", "finalgate", "rescue", "ambulance", "valet", "gates", "chain"][k - 22])
    uses = {"mode": mode, "shape": shape, "timed": timed}
    rings = k >= 4 and k % 2 == 0
    obstacles = k >= 4
    water = shape == "harbour" or k in (11, 20, 27)
    sink = water
    enemies = k >= 19

    control = {"name": "PlayerControl", "components": [
        {"type": "PlayerControl", "playerCar": "garage", "playerPosition": "PlayerStart",
         "vehicleCamera": "MyRCCMainCamera", "miniMap": "Canvas/MiniMapMask/Map"}], "children": []}
    gates = 0
    if mode == "chain":
        for i, (x, z) in enumerate(line):
            d = box("Destination%d" % i, up(x, z), [10, 6, 10], [1, 0.8, 0.1, 0.6], trigger=True,
                    mesh="cylinder", extra=[{"type": "DestinationScript"}])
            if i + 1 < len(line):
                d["components"][-1]["next"] = "PlayerControl/Destination%d" % (i + 1)
            control["children"].append(d)
    objs.append(control)

    if mode in ("gates", "finalgate", "rescue", "ambulance"):
        course = {"name": "Course", "components": [], "children": []}
        # A final gate carries its own finish zone around it; other courses end in a zone
        # past the last gate.
        gate_line = line if mode == "finalgate" else line[:-1]
        paths = []
        first = 0
        if mode in ("rescue", "ambulance"):
            # The first stop is the pick-up zone: a marker without a trigger that the zone's
            # blackout moves the course past.
            px, pz = gate_line[0]
            course["children"].append({"name": "Stop", "position": up(px, pz, 0.5),
                                       "components": [{"type": "Checkpoint"}], "children": [
                {"name": "Marker", "scale": [12, 0.2, 12], "components": [
                    {"type": "MeshRenderer", "mesh": "cylinder"}]}]})
            paths.append("Course/Stop")
            first = 1
            objs.append(zone("PickupZone", up(px, pz), False, "Course", mode))
            if mode == "ambulance":
                objs.append(box("Patient", up(px + 8, pz, 1.0), [0.6, 1.8, 0.6], [1, 1, 1], mesh="capsule"))
            else:
                objs.append({"name": "SittingBack", "active": False, "position": up(px, pz, 1.0),
                             "components": [{"type": "MeshRenderer", "mesh": "capsule"}]})
        for i, (x, z) in enumerate(gate_line[first:]):
            course["children"].append({"template": "Gate", "name": "Gate%d" % i,
                                       "position": up(x, z, 3.0)})
            paths.append("Course/Gate%d" % i)
        fx, fz = line[-1]
        if mode == "finalgate":
            course["children"][-1]["fields"] = {
                "Checkpoint": {"LastCheckPoint": True, "ActiveLevelClear": "FinishZone"}}
            # Hidden until the final gate shows it: it appears around the car passing it.
            objs.append(dict(zone("FinishZone", up(fx, fz), True), active=False))
            course_finish = "FinishMarker"
            objs.append({"name": "FinishMarker", "active": False})
        else:
            course["children"].append(dict(zone("Finish", up(fx, fz), True), active=False))
            course_finish = "Course/Finish"
        gates = len(paths)
        course["components"] = [
            {"type": "CheckPoints", "checkPoints": paths, "greenMaterial": [0.1, 0.9, 0.2],
             "RedMaterial": [0.9, 0.1, 0.1], "levelClear": course_finish,
             "checkPointsIcons": ["Canvas/CourseIcons/Icon%d" % i for i in range(gates)]}]
        objs.append(course)
        objs.append({"name": "CheckPointSound", "components": [
            {"type": "AudioSource"}, {"type": "CheckPointSoundEffect", "checkPointSound": "checkpoint"}]})
    if mode == "valet":
        fx, fz = line[-1]
        objs.append(zone("ValetParking", up(fx, fz), True, size=(8, 6, 10)))
        # The parking bay between two parked cars.
        objs.append(box("ParkedCarLeft", up(fx - 8, fz, 0.8), [2, 1.5, 4.5], [0.3, 0.3, 0.8]))
        objs.append(box("ParkedCarRight", up(fx + 8, fz, 0.8), [2, 1.5, 4.5], [0.8, 0.3, 0.3]))

    if rings:
        ring_objs = []
        for i in range(len(line) - 1):
            (x0, z0), (x1, z1) = line[i], line[i + 1]
            x, z = (x0 + x1) / 2, (z0 + z1) / 2
            ring_objs.append({"template": "Ring", "name": "Ring%d" % i, "position": up(x, z, 2.5)})
        objs.append({"name": "Rings", "components": [{"type": "CheckPointsControl"}],
                     "children": ring_objs})

    # A valet level has no stops on the way: the car heads straight for the bay.
    drive = [(0.0, start_z)] + (line[-1:] if mode == "valet" else line)
    check_drive_line(h, drive, k)
    objs.append(track(drive, h))
    if obstacles:
        for i in range(2 + k // 4):
            for _ in range(100):
                x0, z0 = line[rng.randrange(len(line))]
                side = rng.choice([-1, 1])
                x, z = x0 + side * rng.uniform(9, 14), z0 + rng.uniform(-8, 8)
                if line_gap(x, z, drive) >= LINE_CLEARANCE:
                    break
            else:
                raise SystemExit("level %d: no room for a crate beside the drive line" % k)
            objs.append({"template": "Crate", "name": "Crate%d" % i, "position": up(x, z, 1.0)})
    # Ramps and roads are drivable, so they are "Terrain" too.
    if shape == "ramps":
        for i in range(1, len(line) - 1, 2):
            (x0, z0), (x1, z1) = line[i], line[i + 1]
            x, z = (x0 + x1) / 2 + 20, (z0 + z1) / 2
            objs.append(box("Terrain", up(x, z, 0.5), [8, 1, 12], [0.55, 0.5, 0.45], tag="Terrain",
                            rot=[-12, 0, 0]))
    if shape == "town":
        for i in range(6):
            z = start_z + 20 + i * span / 6
            for side in (-1, 1):
                objs.append(box("House%d%s" % (i, "L" if side < 0 else "R"), up(side * (FLOOR + 8), z, 4),
                                [12, 8, 12], [0.75, 0.7, 0.6]))
    if water:
        wx, wz = 70.0, 0.0
        objs.append({"name": "Water", "tag": "Water", "position": [wx, -1.0, wz], "components": [
            {"type": "BoxCollider", "size": [60, 4, 120], "trigger": True}], "children": [
            {"name": "Surface", "position": [0, 1.2, 0], "scale": [60, 1, 120], "components": [
                {"type": "MeshRenderer", "mesh": "plane", "color": [0.1, 0.35, 0.7, 0.7],
                 "renderQueue": 3000}]}]})
        # A shallow ford across the drive line, where the wheels spray.
        fx, fz = line[len(line) // 2]
        objs.append({"name": "Ford", "tag": "Water", "position": up(fx, fz + 12, 0.5), "components": [
            {"type": "BoxCollider", "size": [20, 2, 6], "trigger": True}], "children": [
            {"name": "Surface", "scale": [20, 1, 6], "components": [
                {"type": "MeshRenderer", "mesh": "plane", "color": [0.1, 0.4, 0.8, 0.6],
                 "renderQueue": 3000}]}]})
    if sink:
        # The wreck starts high above the basin and sinks through the water (100 m/s).
        objs.append({"name": "SinkingWreck", "position": [75, 250, 20], "components": [
            {"type": "Sink"}, {"type": "MeshRenderer", "mesh": "box", "color": [0.4, 0.3, 0.2]}]})
    if enemies:
        # Each enemy car waits at a post far enough from the drive line that a car keeping to
        # the line never comes within its reach; one that strays or stops nearby is rammed.
        houses = [o["position"] for o in objs if o["name"].startswith("House")]
        crates = [o["position"] for o in objs if o.get("template") == "Crate"]
        for i in range(1 + (k - 19) // 3):
            x0, z0 = line[1 + i % (len(line) - 1)]
            ex = next((round(x0 + d, 2) for d in (24, -24, 30, -30, 36, -36, 42, -42)
                       if line_gap(x0 + d, z0, drive) >= ENEMY_CLEARANCE and abs(x0 + d) <= half - 26
                       and all(math.dist((x0 + d, z0), (p[0], p[2])) >= 12 for p in houses + crates)),
                      None)
            if ex is None:
                raise SystemExit("level %d: no room for an enemy car beside the drive line" % k)
            objs.append({"name": "EnemyCar%d" % i, "tag": "Enemy", "position": up(ex, z0, ENEMY["rideHeight"]),
                         "rotation": [0, 180, 0],  # facing the way the player comes
                         "components": [{"type": "RigidBody", "mass": 1500, "kinematic": True},
                                        dict(type="EnemyChaser", **ENEMY)],
                         "children": [{"name": "Hull", "tag": "Enemy", "components": [
                             {"type": "BoxCollider", "size": [2, 1.4, 4.5]}], "children": [
                             {"name": "Shape", "scale": [2, 1.4, 4.5], "components": [
                                 {"type": "MeshRenderer", "mesh": "box", "color": [0.1, 0.1, 0.1]}]}]}]})
    # The edge of the play area.
    edge = half - 6
    for name, pos, size in (("BoundaryNorth", [0, 5, edge], [world, 10, 2]),
                            ("BoundarySouth", [0, 5, -edge], [world, 10, 2]),
                            ("BoundaryEast", [edge, 5, 0], [2, 10, world]),
                            ("BoundaryWest", [-edge, 5, 0], [2, 10, world])):
        objs.append({"name": name, "position": pos, "components": [
            {"type": "BoxCollider", "size": size, "trigger": True}, {"type": "Boundaries"}]})
    objs += radar(world)
    objs += hud(gates)
    # The countdown asks for a higher average speed as the levels grow, plus the time a
    # zone takes to fill (and to black out between stages). The demand stops at 34 km/h:
    # the last levels weave hard, and a car cruising at 40 km/h through every objective
    # finished level 29 with 3 s to spare above that.
    length = sum(math.dist(a, b) for a, b in zip([(0.0, start_z)] + line, line))
    speed = min(9.5, 4.0 + 0.25 * k)
    stops = {"rescue": 2, "ambulance": 2}.get(mode, 1 if mode != "chain" else 0)
    level_time = int(math.ceil(length / speed + 4 * stops + 15))
    uses.update(rings=rings, obstacles=obstacles, water=water, sink=sink, enemies=enemies,
                boundaries=True, count=count, levelTime=level_time)
    return {"level": {"number": k, "levelTime": level_time, "timed": timed},
            "templates": TEMPLATES, "objects": objs}, uses


def free_roam(name, shape, seed):
    cols, cell = 65, 16.0
    world = (cols - 1) * cell
    amp = 6.0
    h = lambda x, z: height(shape, amp, seed, x, z)
    objs = [{"name": "MyRCCMainCamera", "tag": "MainCamera", "position": [0, 5, -10],
             "components": [{"type": "Camera", "farClip": 3000},
                            {"type": "FollowCamera", "distance": 9, "height": 3.5}]},
            terrain(shape, amp, seed, cols, cell),
            {"name": "PlayerStart", "position": [0, round(h(0, 0) + 1.5, 3), 0]},
            {"name": "PlayerControl", "components": [
                {"type": "PlayerControl", "playerCar": "garage", "playerPosition": "PlayerStart",
                 "vehicleCamera": "MyRCCMainCamera"}]}]
    # A road along the valley floor and ramps beside it; both drivable, so "Terrain".
    for i in range(-7, 8):
        z = i * 64.0
        objs.append(box("Terrain", [0, round(h(0, z) + 0.1, 3), z], [10, 0.2, 64], [0.2, 0.2, 0.2],
                        tag="Terrain"))
    for i in range(-3, 4):
        z = i * 128.0 + 32
        objs.append(box("Terrain", [18, round(h(18, z) + 0.8, 3), z], [8, 1, 14], [0.55, 0.5, 0.45],
                        tag="Terrain", rot=[-14, 0, 0]))
    objs.append({"name": "Lake", "tag": "Water", "position": [-300, round(h(-300, 200) + 0.5, 3), 200],
                 "components": [{"type": "BoxCollider", "size": [120, 3, 120], "trigger": True}],
                 "children": [{"name": "Surface", "scale": [120, 1, 120], "components": [
                     {"type": "MeshRenderer", "mesh": "plane", "color": [0.1, 0.35, 0.7, 0.7],
                      "renderQueue": 3000}]}]})
    rng = random.Random(seed)
    for i in range(24):
        x, z = rng.uniform(-450, 450), rng.uniform(-450, 450)
        if abs(x) < 30:
            x += 60
        objs.append(box("Rock%d" % i, [round(x, 2), round(h(x, z) + 1.5, 3), round(z, 2)],
                        [3, 3, 3], [0.5, 0.45, 0.4]))
    # Screenshot keys; the clock keys R and T only here, where no mission pause can be undone.
    objs.append({"name": "ScreenTools", "components": [{"type": "Screenshot"},
                                                       {"type": "takeScreenShot"}]})
    if name == "Desert":
        # A patrol car looping on the flat floor beside the road; the player's minimap tracks it.
        hull = [2, 1.5, 4.5]
        objs.append({"name": "PatrolCar", "tag": "Enemy", "position": [18, 0.85, 116],
                     "components": [
                         {"type": "BoxCollider", "size": hull},
                         {"type": "RigidBody", "mass": 1500, "kinematic": True},
                         {"type": "LoopDriver", "centre": [18, 0.85, 100], "radius": 16,
                          "speed": 10}],
                     "children": [{"name": "Body", "scale": hull, "components": [
                         {"type": "MeshRenderer", "mesh": "box", "color": [0.8, 0.1, 0.1]}]}]})
    return {"objects": objs}


def write(path, data):
    """One top-level object per line, so a change to a level reads as a change to a line."""
    compact = lambda v: json.dumps(v, separators=(",", ":"))
    parts = ["{"]
    if "level" in data:
        parts.append('"level":%s,' % compact(data["level"]))
    if "templates" in data:
        parts.append('"templates":%s,' % compact(data["templates"]))
    parts.append('"objects":[')
    parts.append(",\n".join(compact(o) for o in data["objects"]))
    parts.append("]}")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    table = []
    for k in range(1, 30):
        data, uses = level(k)
        write(os.path.join(OUT, "level%02d.json" % k), data)
        table.append((k, uses))
    for name, shape, seed in (("Desert", "ramps", 3.0), ("Mountains", "canyon", 5.0),
                              ("Valley", "hills", 7.0)):
        write(os.path.join(OUT, "%s.json" % name.lower()), free_roam(name, shape, seed))
    write_table(table)


MISSIONS = {
    "chain": "destination chain",
    "gates": "gate course, then a parking zone",
    "finalgate": "gate course whose final gate shows a finish zone around the car",
    "rescue": "rescue: pick-up zone blacks out to a gate course, then a parking zone",
    "ambulance": "ambulance: patient pick-up zone blacks out to a gate course, then a parking zone",
    "valet": "valet parking: one bay between parked cars, no destinations",
}


def write_table(table):
    yes = lambda b: "yes" if b else ""
    lines = [
        "# Levels",
        "",
        "What each level of the garage family is made of. The files are",
        "`assets/levels/levelNN.json` (scene data, see `engine/data/SceneFile.h`), written by",
        "`scripts/make_levels.py`; this table is written by the same script. Every level has its",
        "own height-field terrain (\"Terrain\", 256 m across), the radar, the follow camera",
        "\"MyRCCMainCamera\" and four `Boundaries` at the edge of the play area. Drivable ramps are",
        "named \"Terrain\" too, so only crates, houses, parked and enemy cars count as crashes.",
        "The drive line between objectives climbs at most %d degrees; crates stand at least %d m" % (
            MAX_SLOPE_DEG, LINE_CLEARANCE),
        "from it and enemy cars wait at least %d m from it (on a valet level, from the straight" % (
            ENEMY_CLEARANCE),
        "run to the bay).",
        "A dirt track (\"Track\", drawn only, no collider) follows the drive line, so a player",
        "sees the way from the start to each objective.",
        "",
        "| Level | Terrain | Mission | Objectives | Countdown | Rings | Obstacles | Water | Sink | Enemies |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for k, u in table:
        countdown = "%d s" % u["levelTime"] if u["timed"] else "untimed"
        lines.append("| %d | %s | %s | %d | %s | %s | %s | %s | %s | %s |" % (
            k, u["shape"], MISSIONS[u["mode"]], u["count"], countdown, yes(u["rings"]),
            yes(u["obstacles"]), yes(u["water"]), yes(u["sink"]), yes(u["enemies"])))
    lines += [
        "",
        "Rings (`Ring`, `CheckPointsControl`) are collectibles along the way and never clear a",
        "level. Water volumes are tagged \"Water\" (a harbour basin and a ford across the drive",
        "line) so the wheel triggers spray. Enemy cars (tagged \"Enemy\", kinematic bodies driven",
        "by `EnemyChaser`) wait at a post; while the player's car is within %d m of it they drive" % (
            ENEMY["aggroRadius"]),
        "at it over the terrain at up to %d km/h (slower than a car cruises, so it can get away)," % (
            round(ENEMY["speed"] * 3.6)),
        "ram it, back off for %.1f s and come again, and they drive home once it has left. A hit" % (
            ENEMY["cooldown"]),
        "at 8 m/s or more hurts the car (`CarHealthManager`; at a health of 0 the run is lost),",
        "and every hit also counts as a crash. A car keeping to the drive line stays out of their",
        "reach. A wreck sinks (`Sink`) into the harbour basin at the start. Untimed levels run no",
        "countdown. The walkers and the crowd that `scripts/place_world.py` adds to levels 1 to 3",
        "keep off the route from the start through the destinations: walker loops 16 m from it",
        "(walkers turn late and drift off their loops), crowd members and their banners 10 m.",
        "",
        "## Free-roam maps",
        "",
        "| Map | Terrain | Size | Contents |",
        "|---|---|---|---|",
        "| Desert | ramps | 1024 m | road along the floor, ramps, a lake, rocks |",
        "| Mountains | canyon | 1024 m | road along the canyon floor, ramps, a lake, rocks |",
        "| Valley | hills | 1024 m | road along the valley, ramps, a lake, rocks |",
        "",
        "The maps have no mission: no destination, no finish zone, no countdown.",
        "",
    ]
    path = os.path.join(os.path.dirname(__file__), "..", "docs", "LEVELS.md")
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
