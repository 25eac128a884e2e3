#!/usr/bin/env python3
"""Writes the game's data sets (skills, items, guardians, quests) under server/data/.

The records are ours: every id the game's own tables name (enemies, allies, traps, the charge
skill, the special items) has one, beside the starter gear, the trainable skills and the quests.
Run from anywhere: python3 server/tools/make_data.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# ---------------------------------------------------------------- skills
SKILLS = []
_skill_icon = [0]


def skill(sid, name, desc, element, level, cp, distance, rng, target, rarity, action, power_base,
          power_bonus, effect=0, amount=0, duration=0, cooldown=0, trainable=0, vendor=0,
          dependency=0, material="", gold=0, jade=0, hit_num=1, frame=5, position=1):
    _skill_icon[0] += 1
    group = sid % 10000
    SKILLS.append({
        "id": sid, "name": name, "description": desc, "type": element, "level": level, "cp": cp,
        "distance": distance, "range": rng, "target": target, "rarity": rarity, "action": action,
        "frame": frame, "hit": ",".join(str(frame + 3 * k) for k in range(hit_num)),
        "position": position, "swf": "eff%04d" % group, "powerBase": power_base,
        "powerBonus": round(power_bonus, 2), "hitNum": hit_num, "effect": effect, "amount": amount,
        "duration": duration, "cooldown": cooldown, "trainable": trainable, "vendor": vendor,
        "rank": (sid // 10000) % 10 + 1, "dependency": dependency, "material": material,
        "gold": gold, "jade": jade, "icon": "skillicon%d" % _skill_icon[0]})


NINJUTSU, WUJU, BAKUDA, KIDO = 1, 2, 3, 4
ENEMY, TEAM = 1, 2

# The charge: every unit's first button; the unit gains CP on its own cell.
skill(2100001, "Charge", "Gather your strength and restore 30 CP.", NINJUTSU, 1, 0, 0, 0, TEAM, 1,
      "Charge", 0, 0, effect=32, amount=30)

# The player's own skills: two to start with, the rest learned from scrolls.
skill(2100101, "Shuriken Throw", "Throw a fan of shuriken at a foe up to three cells away.",
      NINJUTSU, 1, 5, 3, 0, ENEMY, 1, "Attack_1", 10, 1.0)
skill(2110101, "Shuriken Storm", "A wider fan of shuriken that strikes twice.", NINJUTSU, 8, 10, 3,
      0, ENEMY, 2, "Attack_1", 18, 1.1, hit_num=2, trainable=1, vendor=1, dependency=2100101,
      material="1900002", gold=200)
skill(2100102, "Wind Cutter", "A blade of wind that slows its target.", WUJU, 3, 10, 2, 0, ENEMY, 1,
      "Attack_3", 14, 1.0, effect=6, amount=1, duration=2, cooldown=1, trainable=1, vendor=1,
      material="1900003", gold=150)
skill(2100103, "Iron Fist", "A crushing blow to a foe beside you.", BAKUDA, 3, 8, 1, 0, ENEMY, 1,
      "Attack_4", 20, 1.2, trainable=1, vendor=1, material="1900004", gold=150, position=2)
skill(2100104, "Spirit Arrow", "An arrow of spirit light that flies far.", KIDO, 4, 12, 4, 0, ENEMY,
      1, "Attack_9", 16, 1.0, trainable=1, vendor=1, material="1900005", gold=200)
skill(2100105, "Healing Breath", "Restore the health of an ally nearby.", KIDO, 5, 15, 2, 0, TEAM, 1,
      "Attack_10", 30, 0.8, effect=7, cooldown=2, trainable=1, vendor=1,
      material="1900005,1900006", gold=300)
skill(2100106, "Smoke Veil", "Wrap yourself in smoke and raise your armor.", NINJUTSU, 5, 10, 0, 0,
      TEAM, 1, "Attack_7", 0, 0, effect=3, amount=20, duration=3, cooldown=3, trainable=1,
      vendor=1, material="1900003,1900004", gold=300)
skill(2100107, "Root Bind", "Roots burst from the ground and hold a foe in place.", KIDO, 6, 12, 3, 0,
      ENEMY, 1, "Attack_9", 8, 0.6, effect=9, amount=1, duration=1, cooldown=2, trainable=1,
      vendor=1, material="1900006", gold=300)
skill(2100108, "Flame Dragon", "A dragon of fire that scorches a foe and those around it.",
      NINJUTSU, 2, 15, 3, 1, ENEMY, 2, "Attack_2", 25, 1.3, cooldown=1, trainable=1, vendor=1,
      material="1900001", gold=100)
skill(2110108, "Flame Dragon II", "A larger dragon of fire.", NINJUTSU, 10, 18, 3, 1, ENEMY, 2,
      "Attack_2", 40, 1.5, cooldown=1, trainable=1, vendor=1, dependency=2100108,
      material="1900002,1900002", gold=300)
skill(2120108, "Flame Dragon III", "The great dragon of fire.", NINJUTSU, 20, 22, 3, 1, ENEMY, 3,
      "Attack_2", 60, 1.8, cooldown=1, trainable=1, vendor=1, dependency=2110108,
      material="1900002,1900002,1900002", gold=800)
skill(2100109, "Thunder Step", "Strike like lightning and slow the foe.", WUJU, 7, 12, 2, 0, ENEMY, 1,
      "Attack_5", 22, 1.1, effect=6, amount=1, duration=2, trainable=1, vendor=1,
      material="1900003,1900003", gold=400)
skill(2100110, "Poison Needle", "A needle that poisons its target for three turns.", NINJUTSU, 8, 10,
      3, 0, ENEMY, 1, "Attack_6", 6, 0.5, effect=11, amount=40, duration=3, cooldown=2,
      trainable=1, vendor=1, material="1900004,1900006", gold=400)
skill(2100111, "Stone Wall", "Raise the armor of your allies around you.", BAKUDA, 9, 18, 0, 2, TEAM,
      2, "Attack_8", 0, 0, effect=3, amount=30, duration=3, cooldown=4, trainable=1, vendor=1,
      material="1900004,1900004", gold=500, position=3)
skill(2100112, "Blade Dash", "Dash in and cut a foe beside you.", WUJU, 1, 5, 1, 0, ENEMY, 1,
      "Attack_2", 14, 1.1, position=2)
skill(2100113, "Monkey King's Call", "Call the monkey king to fight at your side.", KIDO, 15, 30, 0, 0,
      TEAM, 3, "Attack_10", 0, 0, effect=50, amount=1, duration=20022, cooldown=6, trainable=1,
      vendor=1, material="1900005,1900005,1900006", gold=1500)

# The title character as an ally.
skill(2100134, "Tessaroc Slash", "Uchika's sweeping sword cut.", WUJU, 1, 8, 1, 1, ENEMY, 2,
      "Attack_3", 24, 1.2, position=2)
skill(2100135, "Guardian Flame", "A ring of warm flame that heals Uchika's friends each turn.",
      NINJUTSU, 1, 15, 0, 2, TEAM, 2, "Attack_7", 20, 0.5, effect=19, duration=3, cooldown=3,
      position=3)

# The ten grades of the summoned monkey king.
for grade in range(10):
    skill(2100378 + grade * 10000, "Monkey King Staff %d" % (grade + 1),
          "The monkey king's spinning staff, grade %d." % (grade + 1), WUJU, 1 + grade * 10,
          10 + grade, 1, 1, ENEMY, min(3, 1 + grade // 4), "Attack_4", 30 + grade * 15,
          1.2 + grade * 0.1, position=2)

# Enemy skills named by the enemy table; the clan families come in threes.
CLANS = [(2100160, "Kunai", NINJUTSU), (2100163, "Blade", WUJU), (2100166, "Hammer", BAKUDA),
         (2100169, "Hex", KIDO)]
for base, word, element in CLANS:
    for k, (title, dist, effect, amount, duration) in enumerate(
            [("Strike", 1, 0, 0, 0), ("Volley", 3, 0, 0, 0), ("Curse", 2, 2, 10, 2)]):
        skill(base + k, "%s %s" % (word, title), "A clan technique: %s %s." % (word.lower(), title.lower()),
              element, 1, 6 + 3 * k, dist, 0, ENEMY, 1, "Attack_%d" % (1 + (base + k) % 10), 12 + 4 * k,
              1.0, effect=effect, amount=amount, duration=duration, cooldown=k)

BOSS = [
    (2100141, "Toad Summoning", BAKUDA, 3, 1, 0, 36, 30008, 2, 3),
    (2100143, "Sage Fist", BAKUDA, 1, 0, 0, 0, 0, 0, 0),
    (2100144, "Serpent Coil", KIDO, 2, 0, 0, 9, 1, 1, 2),
    (2100148, "Venom Fang", NINJUTSU, 1, 0, 0, 42, 2, 3, 1),
    (2100149, "Healing Palm", KIDO, 2, 0, 1, 7, 0, 0, 2),
    (2100150, "Heavenly Kick", BAKUDA, 1, 0, 0, 10, 30, 1, 2),
    (2100151, "Oil Flame", NINJUTSU, 3, 1, 0, 33, 60, 2, 2),
    (2100152, "Snake Swarm", NINJUTSU, 3, 1, 0, 11, 30, 3, 2),
    (2100153, "Strength of a Hundred", BAKUDA, 0, 0, 1, 37, 20, 3, 4),
    (2100172, "Two Heavens", WUJU, 1, 0, 0, 0, 0, 0, 1),
    (2100173, "Swallow Cut", WUJU, 2, 0, 0, 5, 0, 0, 2),
    (2100177, "Iron Will", BAKUDA, 0, 0, 1, 44, 50, 2, 4),
    (2100178, "Mountain Toad Press", BAKUDA, 2, 1, 0, 40, 15, 1, 4),
    (2100179, "Quick Draw", WUJU, 1, 0, 0, 0, 0, 0, 0),
    (2100180, "Bone Rattle", KIDO, 2, 1, 0, 29, 10, 2, 3),
    (2100182, "Hundred Healings", KIDO, 0, 0, 2, 19, 0, 3, 4),
    (2100183, "Pumpkin Bomb", BAKUDA, 3, 1, 0, 52, 30001, 2, 3),
    (2100184, "Moon Serpent", KIDO, 4, 1, 0, 30, 40, 3, 3),
    (2100186, "Drying Pole", WUJU, 2, 0, 0, 31, 50, 0, 2),
    (2100188, "Cat's Claw", WUJU, 1, 0, 0, 13, 30, 2, 1),
    (2100212, "Dragon Breath", NINJUTSU, 4, 2, 0, 33, 80, 2, 2),
    (2100213, "Dragon Tail", BAKUDA, 1, 1, 0, 10, 40, 1, 2),
    (2100214, "Dragon Roar", KIDO, 3, 2, 0, 2, 20, 2, 3),
    (2100215, "Dragon Scales", BAKUDA, 0, 0, 1, 3, 50, 3, 4),
    (2100216, "Dragon Fury", NINJUTSU, 5, 3, 0, 0, 0, 0, 5),
    (2100219, "Nine Lives", KIDO, 0, 0, 1, 53, 0, 2, 5),
    (2100221, "Ghost Fire", KIDO, 3, 1, 0, 33, 40, 2, 2),
    (2100231, "Shadow Bite", NINJUTSU, 2, 0, 0, 0, 0, 0, 0),
    (2100232, "Shadow Flood", KIDO, 4, 2, 0, 4, 30, 2, 2),
    (2100233, "Shadow Split", KIDO, 0, 0, 1, 50, 2, 10086, 5),
    (2100234, "Shadow Devour", NINJUTSU, 3, 1, 0, 31, 100, 0, 3),
    (2100235, "Shadow Claw", NINJUTSU, 1, 0, 0, 0, 0, 0, 0),
]
for sid, name, element, dist, rng, team, effect, amount, duration, cooldown in BOSS:
    target = TEAM if team else ENEMY
    skill(sid, name, "A technique of the strongest foes: %s." % name.lower(), element, 1,
          8 + 2 * cooldown, dist, rng, target, 2 if cooldown >= 2 else 1,
          "Attack_%d" % (1 + sid % 10), 0 if team else 20 + 6 * cooldown, 0 if team else 1.2,
          effect=effect, amount=amount, duration=duration, cooldown=cooldown,
          position=3 if rng else (2 if dist == 1 else 1))

# Free enemy skills for the enemy rows the table does not tell in full.
GENERIC = [(2100189, "Bite", WUJU), (2100190, "Ninjutsu Spark", NINJUTSU),
           (2100191, "Wuju Gust", WUJU), (2100192, "Bakuda Quake", BAKUDA),
           (2100193, "Kido Glow", KIDO), (2100194, "Sacred Light", KIDO),
           (2100195, "Claw Swipe", WUJU), (2100196, "Fire Spit", NINJUTSU),
           (2100197, "Rock Throw", BAKUDA), (2100198, "Wisp Curse", KIDO),
           (2100199, "Pumpkin Roll", BAKUDA)]
for sid, name, element in GENERIC:
    skill(sid, name, "An enemy technique: %s." % name.lower(), element, 1, 6, 1 + sid % 3, 0, ENEMY,
          1, "Attack_%d" % (1 + sid % 10), 12, 1.0, position=2 if sid % 3 == 0 else 1)

# Guardian skills, with a second rank for fusion to reach.
GUARDIAN_SKILLS = [(2100301, "Fox Fire", NINJUTSU), (2100302, "Tanuki Drum", BAKUDA),
                   (2100303, "Crow Dive", WUJU), (2100304, "Sage Light", KIDO),
                   (2100305, "Guardian Roar", BAKUDA)]
for sid, name, element in GUARDIAN_SKILLS:
    skill(sid, name, "A guardian's technique: %s." % name.lower(), element, 1, 8, 2, 0, ENEMY, 1,
          "Attack_1", 15, 1.0)
    skill(sid + 10000, name + " II", "A stronger %s." % name.lower(), element, 1, 10, 2, 1, ENEMY, 2,
          "Attack_1", 25, 1.2)

# ---------------------------------------------------------------- items
ITEMS = []
_gear_icon = {13: 0, 14: 0, 15: 0}


def gear(gid, name, desc, level=1, rarity=1, gold=100, jade=0, attribute="1", attrbonus="",
         effect=0, amount=0, dependency=0, material="", hot=0):
    kind = gid // 100000
    prefix = {13: "wpn_", 14: "clothing_", 15: "head_", 16: "back_"}[kind]
    if kind in _gear_icon:
        _gear_icon[kind] += 1
    icon = {13: "weapon", 14: "clothing", 15: "head"}.get(kind, "back") + str(_gear_icon.get(kind, 1))
    ITEMS.append({"id": gid, "name": name, "description": desc, "type": kind, "level": level,
                  "rarity": rarity, "gold": gold, "jade": jade, "hot": hot, "attribute": attribute,
                  "attrbonus": attrbonus, "effect": effect, "amount": amount,
                  "dependency": dependency, "material": material,
                  "swf": prefix + str(gid % 100000), "icon": icon})


def tama(tid, name, desc, effect, amount, level=1, rarity=1, gold=200, material=""):
    ITEMS.append({"id": tid, "name": name, "description": desc, "level": level, "rarity": rarity,
                  "gold": gold, "jade": 0, "hot": 0, "effect": effect, "amount": amount,
                  "material": material, "icon": "tama%d" % (tid % 100)})


def item(iid, name, desc, icon, rarity=1, gold=0, jade=0, hot=0):
    ITEMS.append({"id": iid, "name": name, "description": desc, "rarity": rarity, "gold": gold,
                  "jade": jade, "hot": hot, "icon": icon})


# Starter gear and its upgrades.
gear(1310001, "Training Kunai", "The kunai every village student carries.", rarity=2, gold=100)
gear(1310002, "Tempered Kunai", "A kunai hardened in the village forge.", level=5, rarity=3,
     gold=400, attrbonus="2", effect=1, amount=5, dependency=1310001, material="1900002,1900002")
gear(1410001, "Village Tunic", "A plain tunic of the village school.", rarity=2, gold=100)
gear(1410002, "Padded Tunic", "A tunic with padding sewn in.", level=5, rarity=3, gold=400,
     attrbonus="3", effect=3, amount=5, dependency=1410001, material="1900002,1900002")
gear(1510001, "Student Headband", "A headband with the village crest.", rarity=1, gold=80)
gear(1510002, "Scout Headband", "A headband worn by the village scouts.", level=5, rarity=2,
     gold=300, dependency=1510001, material="1900002")
gear(1610001, "Scroll Case", "A case for scrolls, worn on the back.", level=3, rarity=1, gold=200)
# Spare gear for enemies the enemy table leaves to us.
for n, (w, c, h) in enumerate([("Rusty Blade", "Rough Vest", "Straw Hat"),
                               ("Bandit Knife", "Bandit Coat", "Bandit Mask"),
                               ("Clan Sword", "Clan Armor", "Clan Helm"),
                               ("Spirit Rod", "Spirit Robe", "Spirit Veil")]):
    gear(1310003 + n, w, "A weapon of the wilds.", level=1 + 5 * n, rarity=1 + n // 2)
    gear(1410003 + n, c, "Clothing of the wilds.", level=1 + 5 * n, rarity=1 + n // 2)
    gear(1510003 + n, h, "Headwear of the wilds.", level=1 + 5 * n, rarity=1 + n // 2)
# Gear that the ally and enemy tables name.
for gid, name in [(1310013, "Tessaroc Blade"), (1310016, "Wolf Fang Sword"),
                  (1310044, "Twin Heaven Katana"), (1310045, "Drying Pole Nodachi"),
                  (1310052, "Warlock Scythe"), (1310053, "Gentleman Cane")]:
    gear(gid, name, "A weapon of renown.", level=10, rarity=3, gold=1000)
for gid, name in [(1410017, "Tessaroc Coat"), (1410027, "Wolf Pelt"), (1410041, "Serpent Kimono"), (1410049, "Hex Robe"),
                  (1410073, "Sage Robe"), (1410074, "Healer Robe"), (1410088, "Wanderer Hakama"),
                  (1410089, "Swallow Hakama"), (1410095, "Pumpkin Cloak"),
                  (1410096, "Tailcoat of Bones")]:
    gear(gid, name, "Clothing of renown.", level=10, rarity=3, gold=1000)
for gid, name in [(1510014, "Uchika's Hair"), (1510015, "Koen's Hair"), (1510017, "Koko's Hair"),
                  (1510025, "Wolf Helm"), (1510037, "Keigo's Hair"), (1510038, "Isamu's Hair"),
                  (1510039, "Iwasaki's Hair"), (1510044, "Shizu's Hair"),
                  (1510045, "Tadae's Hair"), (1510046, "Chieftain's Crown"),
                  (1510047, "Ranmaru's Hair"), (1510048, "Bomaru's Hair"),
                  (1510049, "Rikimaru's Hair"), (1510051, "Oka's Hair"),
                  (1510052, "Assassin Hood"), (1510053, "Sage Mane"), (1510054, "Healer Braids"),
                  (1510055, "Spirit Mask"), (1510056, "Wanderer Topknot"),
                  (1510057, "Swallow Topknot"), (1510066, "Warlock Pumpkin"),
                  (1510067, "Top Hat of Bones"), (1510070, "Berci's Hair"),
                  (1510071, "Zaemon's Hood"), (1510072, "Haru's Hair"),
                  (1530041, "Zane's Mask"), (1530050, "Serpent Princess Crown")]:
    gear(gid, name, "Headwear of renown.", level=10, rarity=3, gold=800)

tama(1700001, "Tama of Might", "Raises power while socketed.", 1, 5)
tama(1700002, "Tama of Stone", "Raises armor while socketed.", 3, 5)
tama(1700003, "Tama of Wind", "Raises agility while socketed.", 18, 5)
tama(1700004, "Tama of Vigor", "Raises the health maximum while socketed.", 16, 2)
tama(1700005, "Greater Tama of Might", "Three tama of might made one.", 1, 15, level=5, rarity=2,
     gold=800, material="1700001,1700001,1700001")

item(1800003, "Guardian Ticket", "Draws once from the guardian box.", "item_ticket_guardian",
     rarity=2, jade=50)
item(1800005, "Secret Ticket", "Draws once from the box of secret skills and essences.",
     "item_ticket_secret", rarity=2, jade=50)
item(1800006, "Stamina Pill", "Refills your stamina.", "item_stamina", rarity=1, gold=100, jade=10,
     hot=1)

item(1900001, "Scroll of Flame", "Teaches the Flame Dragon.", "scroll_flame", gold=100)
item(1900002, "Tempering Stone", "Hardens gear and deepens skills.", "material_stone", gold=100)
item(1900003, "Scroll of Wind", "A scroll of the wind techniques.", "scroll_wind", gold=150)
item(1900004, "Scroll of Earth", "A scroll of the earth techniques.", "scroll_earth", gold=150)
item(1900005, "Scroll of Spirit", "A scroll of the spirit techniques.", "scroll_spirit", gold=150)
item(1900006, "Scroll of Poison", "A scroll of the hidden techniques.", "scroll_poison", gold=150)
item(1900054, "Resurrection Stone", "Brings you back when your side falls in battle.",
     "item_resurrection", rarity=2, gold=500)
item(1900059, "Friendship Scroll", "A gift from a friend; draws from the friendship treasure.",
     "item_friendship", rarity=2, gold=0)
for n, name in enumerate(["Bronze Seal", "Bronze Banner", "Bronze Charm", "Silver Seal",
                          "Silver Banner", "Gold Seal", "Gold Banner"]):
    item(1900099 + n, name, "A reward of the arena.", "arena_reward%d" % (n + 1), rarity=1 + n // 3,
         gold=300 * (n + 1))

# ---------------------------------------------------------------- guardians
GUARDIANS = []


def guardian(gid, name, desc, rarity, levelmax, xp, hp, cp, power, agility, skills, attribute,
             sequence, swf, fusionxp, dependency=0, material="", gold=0):
    GUARDIANS.append({"id": gid, "name": name, "description": desc, "rarity": rarity,
                      "levelmax": levelmax, "xp": xp, "hp": hp, "cp": cp, "power": power,
                      "agility": agility, "armor": 0, "skill": skills, "attribute": attribute,
                      "sequence": sequence, "swf": swf, "fusionxp": fusionxp,
                      "dependency": dependency, "material": material, "gold": gold,
                      "icon": "g%d" % (gid % 100)})


guardian(2000001, "Kitsune Cub", "A young fox spirit with a flicker of flame.", 1, 20, 20000, 120,
         80, 150, 100, "2100301", "1", 1, "g30", 50)
guardian(2000002, "Tanuki Monk", "A round tanuki who beats a drum of stone.", 1, 20, 20000, 160,
         60, 120, 60, "2100302", "3", 2, "g31", 50)
guardian(2000003, "Karasu Scout", "A crow spirit quick on the wing.", 2, 30, 40000, 110, 90, 170,
         160, "2100303", "2", 3, "g32", 120)
guardian(2000004, "Kitsune Sage", "The fox spirit grown wise, with three tails of flame.", 2, 40,
         60000, 180, 140, 220, 150, "2100301,2100304", "1,4", 4, "g33", 200, dependency=2000001,
         material="1900002,1900002", gold=1000)
guardian(2000005, "Stone Komainu", "A guardian lion of the temple gate.", 3, 50, 90000, 260, 120,
         260, 80, "2100305", "3", 5, "g34", 400)
GUARDIANS.append({"id": 2300001, "name": "Spirit Totem", "description": "Guardians grow by eating it.",
                  "rarity": 1, "gold": 50, "jade": 0, "hot": 0, "icon": "food_totem"})
GUARDIANS.append({"id": 2300002, "name": "Golden Totem", "description": "A feast for a guardian.",
                  "rarity": 3, "gold": 500, "jade": 0, "hot": 0, "icon": "food_totem_gold"})

# ---------------------------------------------------------------- quests
QUESTS = []


def quest(qid, qtype, category, name, desc, requirement, vendor, weekday, attempt, stamina, xp,
          difficulty, icon, treasure):
    QUESTS.append({"id": qid, "type": qtype, "category": category, "name": name,
                   "description": desc, "requirement": requirement, "vendor": vendor,
                   "weekday": weekday, "attempt": attempt, "stamina": stamina, "xp": xp,
                   "difficulty": difficulty, "icon": icon, "treasure": treasure})


quest(1, 5, "Story", "The Sealed Gate", "The elders open the old gate at last.", 4, 0, 0, 1, 0, 150,
      2, 1900054, "1900054")
quest(2, 1, "Village Outskirts", "First Steps", "Chase the fire spirits from the rice fields.", 0, 1,
      0, 5, 1, 40, 1, 1900001, "1900001")
quest(3, 1, "Village Outskirts", "Bandits at the Bridge", "Bandits block the bridge to the village.",
      2, 1, 0, 5, 2, 60, 1, 2300001, "2300001,1900002")
quest(4, 1, "Bamboo Forest", "Bamboo Whispers", "Something stirs in the bamboo.", 3, 1, 0, 5, 3, 80,
      2, 1700001, "1700001,1700002,1900002")
quest(5, 1, "Bamboo Forest", "The Healer's Path", "Learn to fight beside the healing orbs.", 1, 1, 0,
      5, 3, 100, 2, 1900005, "1900005,1800006")
quest(6, 1, "Wolf Ridge", "Wolves of the Ridge", "Takatsu's pack hunts on the ridge.", 5, 1, 0, 5, 4,
      120, 3, 1310003, "1310003,1410003,1510003,1900003")
quest(101, 3, "Trials", "Trial of the Serpent", "Face the serpent princess in her hall.", 6, 1, 0, 3,
      8, 400, 4, 1530050, "1310002,1410002,1900054")
quest(201, 4, "Trials", "The Lost Relic", "Bring back the relic stolen from the shrine.", 2, 1, 0, 1,
      5, 200, 2, 1610001, "1610001")
quest(301, 5, "Story", "Festival of Lanterns", "Spirits crash the lantern festival.", 6, 0, 0, 1, 0,
      250, 3, 2300002, "2300002")
quest(401, 3, "Weekday Trials", "Sunday Spirits", "The little spirits gather on Sundays.", 2, 0, 1, 3,
      4, 150, 2, 1900005, "1900003,1900004,1900005,1900006")
quest(407, 3, "Weekday Trials", "Saturday Sparring", "The clans spar every Saturday.", 2, 0, 7, 3, 4,
      150, 2, 1900002, "1900002,1700003")
quest(501, 1, "Moonlit Raids", "Moonlit Raid", "The dragon's shadow walks only in the evening.", 6,
      0, 0, 2, 6, 300, 4, 1800005, "1800005,1800003,2000003")


# ---------------------------------------------------------------- quest flows (server only)
# Each quest's steps as the quest start reply carries them, and what its completion pays: gold,
# fixed items, and `draws` picks from the quest record's treasure list.


def dialog(npc, key):
    return {"type": 1, "npc": npc, "dialog": key}


def battle(enemies, bg=0, npc=None, traps=None):
    step = {"type": 2, "enemies": enemies, "map": traps or []}
    if bg:
        step["bg"] = bg
    if npc:
        step["npc"] = npc
    return step


CUT = {"type": 3, "cutscene": "cs1"}


def e(eid=None, x=None, y=None, level=None, **extra):
    spawn = {}
    for key, value in (("id", eid), ("x", x), ("y", y), ("level", level)):
        if value is not None:
            spawn[key] = value
    spawn.update(extra)
    return spawn


FLOWS = {
    1: {"steps": [dialog(20012, "qd1_1"), CUT,
                  battle([e(10018, 6, 1, 4), e(10019, 7, 3, 4)], bg=2),
                  dialog(20012, "qd1_2")],
        "reward": {"gold": 150, "items": [1900054]}},
    # The battle lesson: the hero walks to (4, 3) and cuts the spirit beside it with a melee skill.
    2: {"steps": [dialog(20001, "qd2_1"),
                  battle([e(10067, 6, 1, 1), e(10067, 5, 3, 1)], bg=1, traps=[e(30002, 5, 2)]),
                  CUT, dialog(20001, "qd2_2")],
        "reward": {"gold": 100, "items": [1900001]}},
    3: {"steps": [{"type": 0, "enemies": [e(10002, level=2), e(10003, level=2), e(10004, level=2)],
                   "map": [e(30001, level=1), e(30005, level=1)]},
                  dialog(20005, "qd3_1"),
                  battle([e(None, 6, 1), e(None, 7, 3, 3)], bg=1, npc=[e(20001, 2, 3, 2)],
                         traps=[e(None, 5, 0)]),
                  CUT,
                  battle([e(10010, 7, 2, 3, ai={"first": {"skill": [1], "method": "serial"},
                                                "0-40": {"skill": [0]}, "41-100": {"skill": [0, 1]}}),
                          e(None, 6, 0)], bg=2),
                  dialog(20005, "qd3_2")],
        "reward": {"gold": 50, "items": [2300001]}},
    4: {"steps": [dialog(20009, "qd4_1"),
                  battle([e(10067, 6, 0, 3), e(10069, 7, 2, 3), e(10067, 6, 4, 3)], bg=3),
                  CUT,
                  battle([e(10068, 7, 2, 5, hp=600), e(10070, 6, 1, 4)], bg=3,
                         traps=[e(30003, 5, 2, 2), e(30004, 4, 0, 2)]),
                  dialog(20009, "qd4_2")],
        "reward": {"gold": 80, "draws": 1}},
    5: {"steps": [dialog(20004, "qd5_1"),
                  battle([e(10071, 6, 1, 4), e(10071, 6, 3, 4)], bg=3, traps=[e(30011, 4, 3, 3)]),
                  CUT, dialog(20004, "qd5_2")],
        "reward": {"gold": 80, "draws": 1}},
    6: {"steps": [dialog(20010, "qd6_1"),
                  battle([e(10034, 6, 1, 5), e(10002, 7, 3, 5)], bg=4),
                  CUT,
                  battle([e(10037, 7, 2, 7, ai={"first": {"skill": [0], "method": "serial"},
                                                "0-30": {"skill": [2, 3], "method": "random"},
                                                "31-100": {"skill": [0, 1, 2]}}),
                          e(10035, 6, 0, 5)], bg=4, traps=[e(30006, 5, 2, 3)]),
                  dialog(20010, "qd6_2")],
        "reward": {"gold": 120, "draws": 1}},
    101: {"steps": [dialog(20003, "qd101_1"),
                    battle([e(10020, 6, 0, 8), e(10021, 6, 4, 8)], bg=5),
                    CUT,
                    battle([e(10044, 7, 2, 10, ai={"first": {"skill": [1], "method": "serial"},
                                                   "0-30": {"skill": [5, 6], "method": "random"},
                                                   "31-100": {"skill": [0, 2, 3, 4]}})],
                           bg=5, traps=[e(30009, 5, 1, 5), e(30009, 5, 3, 5)]),
                    dialog(20003, "qd101_2")],
          "reward": {"gold": 300, "draws": 1}},
    201: {"steps": [dialog(20012, "qd201_1"),
                    battle([e(10030, 6, 1, 4), e(10030, 6, 3, 4)], bg=2, traps=[e(30007, 5, 2, 2)]),
                    CUT,
                    battle([e(10031, 7, 2, 5)], bg=2),
                    dialog(20012, "qd201_2")],
          "reward": {"gold": 100, "items": [1610001]}},
    301: {"steps": [dialog(20017, "qd301_1"),
                    battle([e(10081, 6, 0, 6), e(10081, 6, 2, 6), e(10081, 6, 4, 6)], bg=6),
                    CUT,
                    battle([e(10079, 7, 2, 8), e(10082, 6, 1, 6)], bg=6, npc=[e(20018, 2, 2, 6)]),
                    dialog(20018, "qd301_2")],
          "reward": {"gold": 200, "items": [2300002]}},
    401: {"steps": [dialog(20006, "qd401_1"),
                    battle([e(10053, 6, 0, 4), e(10054, 6, 2, 4), e(10055, 6, 4, 4)], bg=3),
                    CUT,
                    battle([e(10057, 7, 1, 6), e(10058, 7, 3, 6)], bg=3, traps=[e(30013, 4, 2, 1)]),
                    dialog(20006, "qd401_2")],
          "reward": {"gold": 100, "draws": 2}},
    407: {"steps": [dialog(20007, "qd407_1"),
                    battle([e(10022, 6, 1, 6), e(10023, 6, 3, 6)], bg=4),
                    CUT,
                    battle([e(10024, 7, 1, 7), e(10025, 7, 3, 7)], bg=4, npc=[e(20022, 2, 2, 5)]),
                    dialog(20007, "qd407_2")],
          "reward": {"gold": 100, "draws": 1}},
    501: {"steps": [dialog(20008, "qd501_1"), CUT,
                    battle([e(10085, 7, 2, 12, ai={"first": {"skill": [2], "method": "serial"},
                                                   "0-50": {"skill": [1, 3]},
                                                   "51-100": {"skill": [0, 1]}})],
                           bg=7, traps=[e(30017, 5, 0, 4), e(30018, 5, 4, 4)]),
                    dialog(20008, "qd501_2")],
          "reward": {"gold": 300, "draws": 1}},
}


def write(name, records):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"%s": [\n' % name)
        out.write(",\n".join(json.dumps(r, ensure_ascii=False) for r in records))
        out.write("\n]}\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("skills", SKILLS)
    write("items", ITEMS)
    write("guardians", GUARDIANS)
    write("quests", QUESTS)
    with open(os.path.join(OUT, "flows.json"), "w", encoding="utf-8") as out:
        out.write('{"flows": {\n')
        out.write(",\n".join('"%d": %s' % (qid, json.dumps(flow)) for qid, flow in sorted(FLOWS.items())))
        out.write("\n}}\n")
