#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/property_table.h"

// An object whose published properties the component stream can write and read.
class TPersistent {
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  // The published properties, the base class's first, each class's additions after.
  virtual const TPropertyTable& PublishedProperties() const;
  // The properties streamed by the class's own rules, after the published ones.
  virtual std::span<const TDefinedProperty> DefinedProperties() const { return {}; }
};

// A named object with an owner; the owner frees the components it owns.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  virtual const char* ClassName() const { return "TComponent"; }

  const std::string& Name() const { return name_; }
  // Fails with EComponentError when the name is not empty and not an identifier (a letter or "_",
  // then letters, digits or "_"), or when another component of the owner bears it.
  void SetName(const std::string& name);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  // The owned component of that name, found without regard to letter case, or null.
  TComponent* FindComponent(std::string_view name) const;

  // `client` is told (through its Notification) when this component is destroyed, so that it can
  // drop its reference.
  void FreeNotification(TComponent& client);
  void RemoveFreeNotification(TComponent& client);

  // The loading mark lasts from the start of a read to its end-of-loading step; the being-read mark
  // only while the stream's records are applied.
  bool Loading() const { return loading_; }
  bool Reading() const { return reading_; }
  void BeginLoading();
  void SetReading(bool reading) { reading_ = reading; }
  // The end-of-loading step: clears the loading mark.
  virtual void Loaded();

  // The components written as child records of this one when `root` is written.
  virtual void GetChildren(const std::function<void(TComponent&)>& visit, const TComponent& root);

  const TPropertyTable& PublishedProperties() const override;

 protected:
  // A component that this one asked to be told of is being destroyed.
  virtual void Notification(TComponent& dying);

 private:
  void Detach(std::vector<TComponent*>& list, TComponent& member);

  TComponent* owner_;
  std::string name_;
  // Each published setting with a declared default is given it by the constructor, from its row.
  int tag_{};
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  bool loading_ = false;
  bool reading_ = false;
};

// Name (stored in the record's head, not as a property) and Tag.
extern const TPropertyTable ComponentProperties;
