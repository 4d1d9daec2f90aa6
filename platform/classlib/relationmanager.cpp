// The relation manager: opening along relations and referential integrity
// on delete and update, framed in one transaction.
#include "platform/classlib/relationmanager.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/record.h"

namespace cl {

namespace {
// LOGOUT takes its files as a list written in the call; frame up to eight
// (a delete that would touch more is refused rather than run half framed).
bool logoutFiles(int s, const std::vector<rt::File*>& f) {
  switch (f.size()) {
    case 0: return true;
    case 1: return rt::logout(s, {f[0]});
    case 2: return rt::logout(s, {f[0], f[1]});
    case 3: return rt::logout(s, {f[0], f[1], f[2]});
    case 4: return rt::logout(s, {f[0], f[1], f[2], f[3]});
    case 5: return rt::logout(s, {f[0], f[1], f[2], f[3], f[4]});
    case 6: return rt::logout(s, {f[0], f[1], f[2], f[3], f[4], f[5]});
    case 7: return rt::logout(s, {f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    case 8: return rt::logout(s, {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    default: rt::setError(rt::LogoutErr, f[8]->name()); return false;
  }
}

std::string image(rt::File& f) {
  auto b = f.buffer();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

void restore(rt::File& f, const std::string& img) {
  auto b = f.buffer();
  std::copy(img.begin(), img.begin() + static_cast<std::ptrdiff_t>(std::min(img.size(), b.size())),
            reinterpret_cast<char*>(b.data()));
}
}  // namespace

// Init empties the relation list, so every AddRelation call has to come after it; a second Init
// drops the relations added before.
void RelationManager::Init(FileManager& me, bool useLogout) {
  Me = &me;
  UseLogout = useLogout;
  relations_.clear();
}

void RelationManager::Kill() { relations_.clear(); }

// A many-to-one relation keeps its rules at RINone and oneToMany false, so the delete and update
// walks skip it and only collect (Open and Close) follows it.
void RelationManager::AddRelation(RelationManager& related) {
  Relation r;
  r.related = &related;
  relations_.push_back(r);
}

void RelationManager::AddRelation(RelationManager& related, int updateRule, int deleteRule, rt::Key& childKey) {
  Relation r;
  r.related = &related;
  r.oneToMany = true;
  r.updateRule = updateRule;
  r.deleteRule = deleteRule;
  r.key = &childKey;
  relations_.push_back(r);
}

// A link attaches to whichever relation was added last; called before any AddRelation it is
// silently dropped. The links should follow the child key's leading components, because findChild
// seeds exactly those fields before positioning on the key.
void RelationManager::AddRelationLink(const std::string& myField, const std::string& childField) {
  if (!relations_.empty()) relations_.back().links.emplace_back(myField, childField);
}

// Depth-first, each manager at most once: the seen check stops the walk when a parent and child
// name each other (one-to-many one way, many-to-one the other).
void RelationManager::collect(std::vector<RelationManager*>& seen) {
  if (std::find(seen.begin(), seen.end(), this) != seen.end()) return;
  seen.push_back(this);
  for (Relation& r : relations_) r.related->collect(seen);
}

// Opening stops at the first level that is not Benign and returns it; managers opened before it
// stay open.
int RelationManager::Open() {
  std::vector<RelationManager*> all;
  collect(all);
  for (RelationManager* rm : all) {
    int rv = rm->Me->Open();
    if (rv != Level::Benign) return rv;
  }
  return Level::Benign;
}

// The results of the individual closes are ignored, and the method always reports Benign.
int RelationManager::Close() {
  std::vector<RelationManager*> all;
  collect(all);
  for (RelationManager* rm : all) rm->Me->Close();
  return Level::Benign;
}

// The files a delete (update) may write: this one and, through the relations
// whose rule acts, the children's, recursively for cascades.
void RelationManager::collectForRules(std::vector<rt::File*>& files, bool deleting) {
  // The dedupe on the File pointer both keeps the list unique and ends the recursion on cycles.
  // Cascade recurses because a cascaded child runs its own rules on grandchildren. Clear writes
  // only the child's file, so that file is added without recursing.
  if (std::find(files.begin(), files.end(), Me->File) != files.end()) return;
  files.push_back(Me->File);
  for (Relation& r : relations_) {
    if (!r.oneToMany) continue;
    int rule = deleting ? r.deleteRule : r.updateRule;
    if (rule == RICascade)
      r.related->collectForRules(files, deleting);
    else if (rule == RIClear && std::find(files.begin(), files.end(), r.related->Me->File) == files.end())
      files.push_back(r.related->Me->File);
  }
}

// Loads into the child's buffer the first child of the parent record `parentImage`; false when none.
bool RelationManager::findChild(const Relation& r, const std::string& parentImage) {
  rt::File& child = *r.related->Me->File;
  rt::ConstBytes parent = rt::asBytes(parentImage);
  // The child buffer is blanked first, so fields outside the links do not steer the key
  // positioning.
  child.clear();
  for (const auto& [mine, theirs] : r.links) {
    const rt::FieldDesc* f = Me->File->field(mine);
    if (f) child.setText(theirs, rt::getText(parent, *f));
  }
  // The snapshot holds the parent's link values in the child's layout; each record read is checked
  // against it below.
  std::string wanted = image(child);
  // The file is positioned by r.key from the values just written, and next() then reads a
  // candidate record. If no record can be read, there are no children.
  child.set(*r.key, *r.key);
  if (!child.next()) return false;
  // A candidate whose linked field differs from the snapshot (compared with the key's nocase
  // setting) belongs to another parent, so the search ends there. A link whose child field is not
  // found is not compared.
  for (const auto& [mine, theirs] : r.links) {
    const rt::FieldDesc* f = child.field(theirs);
    if (f && rt::compareField(rt::asBytes(wanted), child.buffer(), *f, r.key->decl().nocase) != 0) return false;
  }
  return true;
}

// Applies the delete rules to the current record's children; a refusal or
// failure has been reported when it returns non-Benign.
int RelationManager::deleteChildren(bool& failed) {
  // The parent image is kept because the child walks may overwrite this file's buffer, for example
  // when a relation points back to the same file; it is put back at the end so Delete sees the
  // parent again.
  std::string parent = image(*Me->File);
  for (Relation& r : relations_) {
    if (!r.oneToMany || r.deleteRule == RINone) continue;
    RelationManager& child = *r.related;
    // Each child buffer is put back after its relation is handled, so the walk leaves the child's
    // buffer looking as it did before.
    std::string childSaved = image(*child.Me->File);
    int rv = Level::Benign;
    switch (r.deleteRule) {
      case RIRestrict:
        // Restrict refuses on the first child found. The child buffer and the runtime error are
        // reset before RestrictDelete is raised, and the level ThrowFile returns is passed up as
        // the result.
        if (findChild(r, parent)) {
          restore(*child.Me->File, childSaved);
          rt::clearError();
          failed = true;
          return Me->errors().ThrowFile(Msg::RestrictDelete, child.Me->GetName());
        }
        break;
      case RICascade:
        // The loop ends because each pass deletes the child just found, so the next findChild
        // reaches the following one. Grandchildren go first through the child's own rules, and a
        // Delete that is not Benign is reported as Notify.
        while (findChild(r, parent)) {
          rv = child.deleteChildren(failed);
          if (rv == Level::Benign && child.Me->Delete() != Level::Benign) rv = Level::Notify;
          if (rv != Level::Benign) {
            failed = true;
            return rv;
          }
        }
        break;
      case RIClear:
        // Clearing the child's link fields and writing it back means the record no longer matches
        // the parent, so the next search moves on to another child.
        while (findChild(r, parent)) {
          for (const auto& link : r.links) {
            const rt::FieldDesc* f = child.Me->File->field(link.second);
            if (f) rt::clearField(child.Me->File->buffer(), *f);
          }
          if (child.Me->Update() != Level::Benign) {
            failed = true;
            return Level::Notify;
          }
        }
        break;
      default: break;
    }
    restore(*child.Me->File, childSaved);
  }
  restore(*Me->File, parent);
  return Level::Benign;
}

int RelationManager::Delete(bool ask) {
  // If the user does not confirm, the result is Cancel and nothing is touched. The position is
  // taken before the child walks so the parent record can be found again afterwards.
  if (ask && Me->errors().Throw(Msg::ConfirmDelete) != Level::Benign) return Level::Cancel;
  std::string position = Me->File->position();
  std::vector<rt::File*> files;
  collectForRules(files, true);
  // A transaction is opened only when the rules reach at least one other file. LockRecover is
  // raised to at least 1 for the logout.
  bool framed = UseLogout && files.size() > 1;
  if (framed && !logoutFiles(std::max(1, Me->LockRecover), files))
    return Me->errors().ThrowFile(Msg::LogoutFailed, Me->GetName());
  bool failed = false;
  int rv = deleteChildren(failed);
  if (rv == Level::Benign && !failed) {
    // The children's walks moved nobody's place in this file, but re-read to be sure.
    std::string parent = image(*Me->File);
    // The get puts the file back on the parent record, and restore then writes back the buffer
    // image taken just before it. Delete therefore acts on that record with the same contents.
    if (!position.empty() && Me->File->get(position)) restore(*Me->File, parent);
    rv = Me->Delete();
    failed = rv != Level::Benign;
  }
  if (framed) {
    if (failed)
      rt::rollback();
    else
      rt::commit();
  }
  // A failure whose level is still Benign is reported as Notify. A transaction is committed only
  // when every step succeeded; otherwise it is rolled back.
  return failed ? (rv == Level::Benign ? Level::Notify : rv) : Level::Benign;
}

// Only relations whose linking fields differ between oldImage and the new buffer act. Children are
// found by the old values, so once a child has been rewritten it no longer matches and the loop
// moves on.
int RelationManager::updateChildren(const std::string& oldImage, bool& failed) {
  std::string parent = image(*Me->File);
  rt::ConstBytes now = rt::asBytes(parent);
  for (Relation& r : relations_) {
    if (!r.oneToMany || r.updateRule == RINone) continue;
    bool changed = false;
    for (const auto& link : r.links) {
      const rt::FieldDesc* f = Me->File->field(link.first);
      if (f && rt::compareField(rt::asBytes(oldImage), now, *f) != 0) changed = true;
    }
    if (!changed) continue;
    RelationManager& child = *r.related;
    std::string childSaved = image(*child.Me->File);
    if (r.updateRule == RIRestrict) {
      if (findChild(r, oldImage)) {
        restore(*child.Me->File, childSaved);
        failed = true;
        return Me->errors().ThrowFile(Msg::RestrictUpdate, child.Me->GetName());
      }
      continue;
    }
    while (findChild(r, oldImage)) {
      for (const auto& [mine, theirs] : r.links) {
        const rt::FieldDesc* f = child.Me->File->field(theirs);
        const rt::FieldDesc* pf = Me->File->field(mine);
        if (!f) continue;
        // Under Clear, and under Cascade when the parent field cannot be found, the child's field
        // is cleared; otherwise it takes the parent's new value.
        if (r.updateRule == RIClear || !pf)
          rt::clearField(child.Me->File->buffer(), *f);
        else
          child.Me->File->setText(theirs, rt::getText(now, *pf));
      }
      if (child.Me->Update() != Level::Benign) {
        failed = true;
        return Level::Notify;
      }
    }
    restore(*child.Me->File, childSaved);
  }
  restore(*Me->File, parent);
  return Level::Benign;
}

int RelationManager::Update() {
  std::string position = Me->File->position();
  std::string wanted = image(*Me->File);
  std::string old;
  // The buffer holds the new values. The stored record is re-read to get the old ones, and then
  // the buffer is put back. Without a position, or when the re-read fails, old stays empty: no
  // child rules run, no transaction opens, and only the plain Update is done.
  if (!position.empty() && Me->File->get(position)) old = image(*Me->File);
  restore(*Me->File, wanted);
  std::vector<rt::File*> files;
  collectForRules(files, false);
  bool framed = UseLogout && files.size() > 1 && !old.empty();
  if (framed && !logoutFiles(std::max(1, Me->LockRecover), files))
    return Me->errors().ThrowFile(Msg::LogoutFailed, Me->GetName());
  bool failed = false;
  int rv = old.empty() ? Level::Benign : updateChildren(old, failed);
  if (rv == Level::Benign && !failed) {
    rv = Me->Update();
    failed = rv != Level::Benign;
  }
  if (framed) {
    if (failed)
      rt::rollback();
    else
      rt::commit();
  }
  return failed ? (rv == Level::Benign ? Level::Notify : rv) : Level::Benign;
}

}  // namespace cl
