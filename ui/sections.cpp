#include "ui/sections.h"

#include <algorithm>
#include <utility>

namespace {

struct Registered {
  int id;
  SectionFactory factory;
};

// Never destroyed: registrations held in statics end after every other static.
std::vector<Registered>& registry() {
  static auto* sections = new std::vector<Registered>;
  return *sections;
}

int nextId = 0;

}  // namespace

SectionRegistration::SectionRegistration(SectionFactory factory) : id_(++nextId) {
  registry().push_back({id_, std::move(factory)});
}

SectionRegistration::~SectionRegistration() {
  if (id_ == 0) return;
  auto& sections = registry();
  sections.erase(std::remove_if(sections.begin(), sections.end(), [this](const Registered& r) { return r.id == id_; }),
                 sections.end());
}

SectionRegistration::SectionRegistration(SectionRegistration&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

SectionRegistration& SectionRegistration::operator=(SectionRegistration&& other) noexcept {
  if (this != &other) {
    SectionRegistration gone(std::move(*this));
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

std::vector<std::unique_ptr<Section>> makeRegisteredSections() {
  std::vector<std::unique_ptr<Section>> out;
  for (const Registered& r : registry())
    if (auto section = r.factory()) out.push_back(std::move(section));
  return out;
}
