// RelationManager: a file manager plus the relations of its file to others.
//
// A one-to-many relation names the related (child) file's manager, the
// child key, the links (parent field -> child field, in the order of the
// key's leading components) and the rules:
//   update: what happens to the children when the parent's linking fields
//           change (RINone, RIRestrict: refused with error 31, RICascade:
//           children follow, RIClear: children's links cleared);
//   delete: what happens when the parent is deleted (RINone, RIRestrict:
//           refused with error 30 while children exist, RICascade: the
//           children are deleted too, through their own relations, RIClear:
//           their links are cleared).
// A many-to-one relation (the child's view of its parent) carries no rules;
// it only makes Open and Close follow it.
//
// With UseLogout, a delete or update with rules runs inside one transaction
// over every file it touches and is rolled back when any step fails, so a
// refused delete changes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/filemanager.h"

namespace cl {

enum RIRule : int { RINone = 0, RIRestrict = 1, RICascade = 2, RIClear = 3 };

class RelationManager {
 public:
  struct Relation {
    RelationManager* related = nullptr;
    bool oneToMany = false;
    int updateRule = RINone;
    int deleteRule = RINone;
    rt::Key* key = nullptr;                                  // the child's key (one-to-many)
    std::vector<std::pair<std::string, std::string>> links;  // this file's field -> the child's field
  };

  RelationManager() = default;
  virtual ~RelationManager() = default;
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  virtual void Init(FileManager& me, bool useLogout = false);
  virtual void Kill();

  // Many to one, no rules.
  void AddRelation(RelationManager& related);
  // One to many over the child's key.
  void AddRelation(RelationManager& related, int updateRule, int deleteRule, rt::Key& childKey);
  // A link of the relation added last.
  void AddRelationLink(const std::string& myField, const std::string& childField);
  const std::vector<Relation>& Relations() const { return relations_; }

  // Opens (closes) this file and every file reachable through the relations.
  virtual int Open();
  virtual int Close();

  // Deletes the current record of this file (the one last read), applying
  // the delete rules. With `ask`, the user confirms first. Returns the level
  // (Benign when deleted).
  virtual int Delete(bool ask = true);
  // Writes the buffer over the current record, applying the update rules.
  virtual int Update();

  FileManager* Me = nullptr;
  bool UseLogout = false;

 private:
  void collect(std::vector<RelationManager*>& seen);
  void collectForRules(std::vector<rt::File*>& files, bool deleting);
  int deleteChildren(bool& failed);
  int updateChildren(const std::string& oldImage, bool& failed);
  // The children of the current buffer through `r`: calls f for each; f
  // returns false to stop.
  bool findChild(const Relation& r, const std::string& parentImage);

  std::vector<Relation> relations_;
};

}  // namespace cl
