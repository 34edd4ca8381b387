#!/usr/bin/env python3
"""Writes assets/vehicles/garage.json: the five garage vehicles and the two watercraft.

The file is what the game reads; this script only saves placing wheels, triggers and drawn
parts by hand. Every derived number is worked out in single precision, step by step as the
game would, so the file holds exactly the handling the table below describes.
Run it from the repository root after changing the table.
"""
import json
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "vehicles", "garage.json")


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class F:
    """A single-precision number: each operation rounds as a float would."""

    def __init__(self, v):
        self.v = f32(v.v if isinstance(v, F) else v)

    def _o(self, x):
        return x.v if isinstance(x, F) else f32(x)

    def __add__(self, x):
        return F(self.v + self._o(x))

    def __sub__(self, x):
        return F(self.v - self._o(x))

    def __mul__(self, x):
        return F(self.v * self._o(x))

    def __truediv__(self, x):
        return F(self.v / self._o(x))

    def __neg__(self):
        return F(-self.v)


def num(x):
    """The shortest decimal that reads back as the same single-precision number."""
    v = x.v if isinstance(x, F) else f32(x)
    if v == int(v) and abs(v) < 1e7:
        return int(v)
    for digits in range(1, 10):
        text = "%.*g" % (digits, v)
        if f32(float(text)) == v:
            return float(text)
    return v


def vec(*xs):
    return [num(x) for x in xs]


# name, body box (width, height, length), mass, acceleration m/s^2 at full throttle,
# top speed km/h, grip, wheel radius, paint
VEHICLES = [
    ("Hatchback", (1.8, 1.2, 3.8), 1100, 4.5, 150, 1.2, 0.33, (0.85, 0.2, 0.15, 1)),
    ("Sedan", (1.9, 1.3, 4.6), 1400, 5.0, 170, 1.25, 0.35, (0.2, 0.35, 0.8, 1)),
    ("Pickup", (2.0, 1.6, 5.2), 1900, 4.2, 140, 1.1, 0.42, (0.3, 0.55, 0.25, 1)),
    ("Sports", (1.9, 1.1, 4.4), 1300, 7.0, 230, 1.5, 0.34, (0.95, 0.75, 0.1, 1)),
    ("Truck", (2.4, 2.6, 7.0), 6000, 3.0, 110, 1.0, 0.55, (0.55, 0.55, 0.6, 1)),
]
STIFFNESS = F(30)
TYRE = vec(0.1, 0.1, 0.1, 1)
GLASS = vec(0.6, 0.75, 0.85, 1)


def box(name, position, scale, colour, material):
    return {"name": name, "position": position, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": "box", "material": material,
                            "color": colour}]}


def vehicle(name, hull, mass, acceleration, top, grip, radius, paint):
    hx, hy, hz = F(hull[0]), F(hull[1]), F(hull[2])
    mass, r = F(mass), F(radius)
    # The root is the centre of mass: the body box sits a little above it.
    lift = hy * 0.2
    rest = F(0.3) + r * 0.2
    bottom = lift - hy * 0.5
    connect_y = bottom + 0.05
    half_track = hx * 0.5 - 0.18
    half_base = hz * 0.5 - r - 0.25
    # Ground level at rest, for the wheel trigger.
    sag = F(9.81) / (F(4) * STIFFNESS)
    ground = connect_y - (rest - sag) - r

    wheels, models, children = [], [], []
    children.append({"name": "Body", "tag": "PlayerCar", "position": vec(0, lift, 0),
                     "components": [{"type": "BoxCollider", "size": vec(hx, hy, hz)}]})
    children.append(box("JNT_Root", vec(0, lift, 0), vec(hx, hy, hz), vec(*paint), "paint"))
    children.append(box("Cabin", vec(0, lift + hy * 0.5 + hy * 0.25, -(hz * 0.08)),
                        vec(hx * 0.85, hy * 0.5, hz * 0.45), GLASS, "glass"))
    for i, wheel in enumerate(["WheelFL", "WheelFR", "WheelRL", "WheelRR"]):
        front = i < 2
        x = -half_track if i % 2 == 0 else half_track
        z = half_base if front else -half_base
        wheels += vec(x, connect_y, z) + [1 if front else 0]
        models.append(wheel)
        children.append({
            "name": wheel, "position": vec(x, connect_y - rest, z),
            "children": [{
                # The drawn tyre lies on its side: a cylinder along X.
                "name": "Tyre", "rotation": [0, 0, 90], "scale": vec(r * 2, 0.3, r * 2),
                "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "tyre",
                                "color": TYRE}]}]})

    def effect(effect_name, clip):
        return {"name": effect_name, "active": False,
                "components": [{"type": "AudioSource", "clip": clip, "loop": True,
                                "playOnEnable": True}]}

    children.append({
        "name": "WheelTrigger", "tag": "PlayerCar", "position": vec(0, ground + 0.15, 0),
        "components": [
            {"type": "BoxCollider", "size": vec(hx * 0.9, 0.5, hz * 0.9), "trigger": True},
            {"type": "WheelTriggers", "dustParticles": "WheelTrigger/Dust",
             "waterParticles": "WheelTrigger/Spray", "leftWheel": "WheelRL",
             "rightWheel": "WheelRR"}],
        "children": [effect("Dust", "dust"), effect("Spray", "spray")]})
    children.append({"name": "EngineSound", "components": [
        {"type": "AudioSource", "clip": "engine", "loop": True, "playOnEnable": True,
         "volume": 0.5, "spatial": True}]})

    car = {
        "type": "CarController",
        "motorForce": num(mass * acceleration), "topSpeed": num(top),
        "brakeForce": num(mass * 8), "handbrakeForce": num(mass * 6),
        "rollingBrake": num(mass * 0.5), "antiRoll": num(mass * 6),
        "wheelSetup.radius": num(r), "wheelSetup.restLength": num(rest),
        "wheelSetup.stiffness": num(STIFFNESS), "wheelSetup.grip": num(grip),
        "wheels": wheels, "wheelModels": models,
        "engineSound": "EngineSound", "crashSound": "crash",
    }
    return {
        "name": name, "tag": "Player",
        "components": [
            {"type": "PropsDescriptor"},
            car,
            {"type": "RigidBody", "mass": num(mass), "linearDamping": 0.02,
             "angularDamping": 0.1},
            {"type": "AudioSource"},
            {"type": "FireworkScript", "sound": ["firework-1", "firework-2"]},
            {"type": "TriggerGameOver"},
            {"type": "CarHealthManager", "maxDamage": 10},
        ],
        "children": children,
    }


def craft(name, boat):
    return {
        "name": name, "tag": "Player",
        "components": [
            {"type": "RigidBody", "mass": 4 if boat else 1, "freezeRotation": True},
            {"type": "AudioSource", "loop": True},
            {"type": "FireworkScript", "sound": ["firework-1", "firework-2"]},
            {"type": "JetSki", "minY": 0, "maxSpeed": 40 if boat else 60,
             "maxSpeedAngle": 2 if boat else 1, "jumpForce": 0 if boat else 450,
             "sizeFactor": 1, "isBoat": boat, "jumpSound": "jetski-jump",
             "hitSound": "jetski-splash", "effectAudio": "Effects"},
            {"type": "CraftEvents"},
        ],
        "children": [
            {"name": "Hull", "tag": "PlayerCar", "components": [
                {"type": "BoxCollider", "size": [2.2, 1, 5] if boat else [1, 0.6, 2.6]}]},
            {"name": "Effects", "components": [{"type": "AudioSource"}]},
        ],
    }


def main():
    templates = {v[0]: vehicle(*v) for v in VEHICLES}
    templates["JetSki"] = craft("JetSki", False)
    templates["Boat"] = craft("Boat", True)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    compact = lambda v: json.dumps(v, separators=(",", ":"))
    with open(OUT, "w") as f:
        f.write("{\n\"templates\":{\n")
        f.write(",\n".join("%s:%s" % (json.dumps(k), compact(t)) for k, t in templates.items()))
        f.write("\n},\n\"objects\":[]\n}\n")


if __name__ == "__main__":
    main()
