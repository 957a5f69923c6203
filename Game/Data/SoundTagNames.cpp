/*
 * Forms the sound sheet tags that embed a prototype id by filling a pattern's single '%d', so tier
 * 12's shot is "tower12shot".
 */
#include "Game/Data/SoundTagNames.h"

#include "Core/Base/Format.h"

namespace {

// The one int is added, Finish is called, and only then is the text read.
base::WString Tag(const base::WChar* format, int id) {
  WideFormat tag(format);
  tag.AddInt(id).Finish();
  return tag.Text();
}

}  // namespace

base::WString TowerShotTag(int tierId) { return Tag(u"tower%dshot", tierId); }

base::WString EnemyHitTag(int unitId) { return Tag(u"enemy%dhit", unitId); }

base::WString EnemyDieTag(int tierId) { return Tag(u"enemy%ddie", tierId); }

base::WString EnemySpecialTag(int tierId) { return Tag(u"enemy%dspecial", tierId); }

base::WString AmmoHitTag(int ammoId) { return Tag(u"ammo%dhit", ammoId); }

base::WString SpellTag(int spellId) { return Tag(u"spell%d", spellId); }
