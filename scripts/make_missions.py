#!/usr/bin/env python3
"""Writes the mission files assets/missions/missionNN.json (mission NN, from 00).

Each file is scene data in the level files' format: a "mission" block (kind, countdown,
briefing, opening) and the objects of the course. The mission's UI, its managers and its
opening sequence are built in code around them. Run from the repository root after
changing the table below.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_levels import FLOOR, height, terrain, track  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "missions")
DOC = os.path.join(os.path.dirname(__file__), "..", "docs", "MISSIONS.md")
COUNT = 29

BRIEFINGS = {
    "destinations": "Drive through every marker before the clock runs out.",
    "gates": "Pass the gates in order, then park in the finish zone.",
    "rings": "Collect the rings on the way and reach the last marker.",
    "rescue": "Reach the hostage, wait for the pickup, then bring them home.",
    "ambulance": "Pick up the patient and take them to the hospital.",
    "valet": "Park the guest's car in the marked bay.",
    "jetski": "Ride the jet ski through the buoys.",
    "boat": "Take the boat through the buoys.",
}
FIRST = ["destinations", "destinations", "gates", "rings", "rescue", "ambulance", "valet",
         "jetski", "boat"]
CYCLE = ["destinations", "gates", "rings", "rescue", "ambulance", "valet", "destinations"]
PARKING_FILL = "Canvas/InPlayPanel/ParkingFill"
BLACK_IMAGE = "Canvas/BlackImage"


def points(n, step, wiggle, seed):
    return [[round(wiggle * math.sin(i * 1.3 + seed), 1), 0.0, float(step * i)]
            for i in range(1, n + 1)]


def marker(mesh, scale, colour, y=0.0):
    return {"name": "Marker", "position": [0, y, 0], "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": colour}]}


def zone(name, at, **fields):
    clear = {"type": "LevelClear", "parkingImage": PARKING_FILL, "blackImage": BLACK_IMAGE}
    clear.update(fields)
    return {"name": name, "position": at,
            "components": [{"type": "BoxCollider", "size": [8, 4, 8], "trigger": True}, clear],
            "children": [marker("box", [8, 0.1, 8], [0.0, 0.6, 1.0, 0.5])]}


def ground(water):
    if not water:
        return [{"name": "Terrain", "tag": "Terrain", "position": [0, -1.5, 0],
                 "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}],
                 "children": [marker("plane", [2000, 1, 2000], [0.35, 0.45, 0.3], 0.5)]}]
    # Open water at height 0 with a seabed well below the craft and a shore all round.
    out = [{"name": "Water", "tag": "Water", "scale": [600, 1, 600],
            "components": [{"type": "MeshRenderer", "mesh": "plane",
                            "color": [0.1, 0.3, 0.6, 0.8]}]},
           {"name": "Seabed", "position": [0, -6, 0],
            "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]}]
    shores = [([0, 0, 300], [300, 6, 4]), ([0, 0, -60], [300, 6, 4]),
              ([150, 0, 120], [4, 6, 360]), ([-150, 0, 120], [4, 6, 360])]
    for i, (at, size) in enumerate(shores):
        out.append({"name": "Shore%d" % i, "tag": "Terrain", "position": at,
                    "components": [{"type": "BoxCollider", "size": size}],
                    "children": [marker("box", size, [0.8, 0.75, 0.55])]})
    return out


def destinations(spawn, pts):
    for i, p in enumerate(pts):
        script = {"type": "DestinationScript"}
        if i + 1 < len(pts):
            script["next"] = "PlayerControl/Destination%d" % (i + 1)
        spawn["children"].append({
            "name": "Destination%d" % i, "position": p,
            "components": [{"type": "BoxCollider", "size": [8, 4, 8], "trigger": True},
                           script],
            "children": [marker("cylinder", [8, 0.2, 8], [1.0, 0.8, 0.0, 0.6])]})


# The land missions' ground: a height field whose floor (|x| < FLOOR) stays flat at the old
# plane's height, so every course point keeps its footing, with banks rising beyond it.
GROUND_Y = -1.0
LAND_SHAPES = ["town", "ramps"]
LAND_COLOUR = [0.36, 0.5, 0.27]
LAND_COLS, LAND_CELL = 41, 8.0


def drive_line(objects):
    """The course's points in the order a player reaches them, from the start."""
    named = {o["name"]: o for o in objects}
    line = [named["PlayerStart"]["position"]]
    for group in ("Gates", "Rings"):
        line += [c["position"] for c in named.get(group, {}).get("children", [])]
    if "PickupZone" in named:
        line.append(named["PickupZone"]["position"])
    line += [c["position"] for c in named["PlayerControl"]["children"]]
    for last in ("DropOffZone", "FinishZone", "ParkingBay"):
        if last in named:
            line.append(named[last]["position"])
    return [(p[0], p[2]) for p in line]


def land(doc, m):
    """Swaps a land mission's flat plane for terrain and draws a track along its course."""
    objects = doc["objects"]
    at = next((i for i, o in enumerate(objects) if o["name"] == "Terrain"), None)
    if at is None or doc["mission"]["kind"] in ("jetski", "boat"):
        return
    line = drive_line(objects)
    shape, amp, seed = LAND_SHAPES[m % len(LAND_SHAPES)], 1.0 + 0.2 * (m % 5), m * 1.3
    if any(abs(x) >= FLOOR for x, _ in line):
        raise SystemExit("mission %d: a course point lies off the flat floor" % m)
    ground = terrain(shape, amp, seed, LAND_COLS, LAND_CELL)
    size = (LAND_COLS - 1) * LAND_CELL
    # Centred along the course; the floor's height does not depend on z.
    mid = (min(z for _, z in line) + max(z for _, z in line)) / 2
    ground["position"] = [-size / 2, GROUND_Y, round(mid - size / 2, 3)]
    ground["components"][1]["color"] = LAND_COLOUR
    objects[at] = ground
    h = lambda x, z: GROUND_Y + height(shape, amp, seed, x, z)
    objects.insert(at + 1, track(line, h))


def mission(m):
    kind = FIRST[m] if m < len(FIRST) else CYCLE[(m - len(FIRST)) % len(CYCLE)]
    water = kind in ("jetski", "boat")
    block = {"number": m, "kind": kind, "levelTime": 180 if water else 90 + 5 * (m % 6),
             "timed": kind != "jetski", "briefing": BRIEFINGS[kind]}
    if kind == "rescue":
        block["opening"] = "guard"
    elif kind == "valet":
        block["opening"] = "valet"
    elif m in (20, 27):
        block["opening"] = "animation"
    start = [0.0, 0.0 if water else 0.5, 0.0]
    objects = [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -10],
                "components": [{"type": "Camera", "farClip": 2000},
                               {"type": "FollowCamera", "distance": 9, "height": 3.5}]}]
    objects += ground(water)
    objects.append({"name": "PlayerStart", "position": start})
    spawn = {"name": "PlayerControl",
             "components": [{"type": "PlayerControl", "playerPosition": "PlayerStart",
                             "vehicleCamera": "Main Camera"}],
             "children": []}
    if not water:
        # The watercraft are chosen in code by the mission's kind.
        spawn["components"][0]["playerCar"] = "garage"
    objects.append(spawn)
    n = 3 + m % 3
    templates = {}
    if kind == "destinations":
        destinations(spawn, points(n, 35, 12, m))
    elif water:
        destinations(spawn, points(n, 40, 10, m))
    elif kind == "gates":
        gates = points(n, 30, 8, m)
        templates["Gate"] = {
            "name": "Gate",
            "components": [{"type": "BoxCollider", "size": [10, 5, 4], "trigger": True},
                           {"type": "Checkpoint"}],
            "children": [{"name": "Arch", "scale": [10, 5, 0.5],
                          "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}
        objects.append({
            "name": "Gates",
            "components": [{"type": "CheckPoints",
                            "checkPoints": ["Gates/Gate%d" % i for i in range(n)],
                            "greenMaterial": [0.1, 0.9, 0.2], "RedMaterial": [0.9, 0.1, 0.1],
                            "levelClear": "FinishZone",
                            "checkPointsIcons": ["Canvas/InPlayPanel/GateIcons/Icon%d" % i
                                                 for i in range(n)]}],
            "children": [{"template": "Gate", "name": "Gate%d" % i, "position": p}
                         for i, p in enumerate(gates)]})
        objects.append({
            "name": "GateIcons", "parent": "Canvas/InPlayPanel",
            "components": [{"type": "UiRect", "anchorMin": [0.5, 0.9], "anchorMax": [0.5, 0.9],
                            "sizeDelta": [32 * n, 32]}],
            "children": [{"name": "Icon%d" % i,
                          "components": [{"type": "UiRect", "sizeDelta": [24, 24],
                                          "anchoredPosition": [32 * i - 16 * (n - 1), 0]},
                                         {"type": "Image", "sprite": "gate-icon",
                                          "raycastTarget": False}]}
                         for i in range(n)]})
        objects.append(zone("FinishZone", [0.0, 0.0, 30.0 * (n + 1)], oneWay=True))
    elif kind == "rings":
        templates["Ring"] = {
            "name": "Ring",
            "components": [{"type": "BoxCollider", "size": [6, 6, 2], "trigger": True},
                           {"type": "AudioSource"}, {"type": "Ring", "clearSFX": "ring"}],
            "children": [{"name": "Shape", "scale": [6, 6, 6],
                          "components": [{"type": "MeshRenderer", "mesh": "ring",
                                          "color": [1, 0.85, 0.1]}]}]}
        rings = [[p[0], 3.0, p[2]] for p in points(n, 25, 6, m)]
        objects.append({"name": "Rings", "components": [{"type": "CheckPointsControl"}],
                        "children": [{"template": "Ring", "name": "Ring%d" % i, "position": p}
                                     for i, p in enumerate(rings)]})
        destinations(spawn, [[0.0, 0.0, 25.0 * (n + 1)]])
    elif kind in ("rescue", "ambulance"):
        rescue = kind == "rescue"
        pickup = [20.0, 0.0, 60.0 + 5 * (m % 4)]
        person = "Hostage" if rescue else "Patient"
        fields = {"checkPointObject": "PickupCourse"}
        if rescue:
            fields.update(rescueMission=True, sittingBackObject="RescuedPassenger")
        else:
            fields.update(ambulanceMission=True, pickUpPatient=person)
        objects.append({"name": "PickupCourse",
                        "components": [{"type": "CheckPoints", "checkPoints": ["PickupZone"],
                                        "levelClear": "DropOffZone"}]})
        objects.append(zone("PickupZone", pickup, **fields))
        objects.append({"name": person, "position": [pickup[0] + 3, 0, pickup[2]],
                        "children": [marker("capsule", [0.5, 0.9, 0.5], [0.9, 0.7, 0.5], 1)]})
        if rescue:
            objects.append({"name": "RescuedPassenger", "active": False})
        objects.append(zone("DropOffZone", [-20.0, 0.0, 120.0 + 5 * (m % 4)], oneWay=True))
    elif kind == "valet":
        objects.append(zone("ParkingBay", [10.0, 0.0, 50.0 + 5 * (m % 4)], oneWay=True))
    doc = {"mission": block}
    if templates:
        doc["templates"] = templates
    doc["objects"] = objects
    return doc


KIND_TEXT = {
    "destinations": "destination chain",
    "gates": "gate course, then a finish zone",
    "rings": "rings on the way, then a destination",
    "rescue": "rescue: pick-up zone blacks out, then a drop-off zone",
    "ambulance": "ambulance: patient pick-up zone blacks out, then a drop-off zone",
    "valet": "valet parking: one bay",
    "jetski": "jet ski on open water through buoys",
    "boat": "boat on open water through buoys",
}
OPENING_TEXT = {"guard": "guard hides his weapon", "valet": "valet hands over the car",
                "animation": "opening camera"}


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = []
    for m in range(COUNT):
        doc = mission(m)
        land(doc, m)
        with open(os.path.join(OUT, "mission%02d.json" % m), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        b = doc["mission"]
        rows.append("| %d | Level%d | %d | %s | %s | %s |" % (
            m, m + 1, m + 2, KIND_TEXT[b["kind"]],
            "%d s" % b["levelTime"] if b["timed"] else "untimed",
            OPENING_TEXT.get(b.get("opening", ""), "")))
    with open(DOC, "w") as f:
        f.write("# Missions\n\n"
                "The mission build's missions. Mission m is the scene \"Level\" followed by\n"
                "m + 1 at build index m + 2; its course is `assets/missions/missionNN.json`\n"
                "(scene data, see `engine/data/SceneFile.h`, with a \"mission\" block), written\n"
                "by `scripts/make_missions.py` together with this table. Every mission has the\n"
                "objective text, a typed briefing, the mission controller's countdown and\n"
                "level-clear rule, and the mission family's in-play and pause panels.\n\n"
                "| Mission | Scene | Build index | Course | Countdown | Opening |\n"
                "|---|---|---|---|---|---|\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
