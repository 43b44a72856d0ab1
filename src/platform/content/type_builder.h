#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/content/component_type.h"
#include "platform/content/field_codec.h"

namespace fm {

// Describes a component type to the content loader and the inspector. Used
// once per type, next to its definition, through FM_COMPONENT:
//
//   FM_COMPONENT(Food_Source) {
//     type.field("food_count", &Food_Source::food_count)
//         .operation("cut_piece", &Food_Source::cut_piece);
//   }
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  static bool register_as(const char* name, void (*describe)(TypeBuilder&)) {
    ComponentType& type = component_type<C>();
    type.name = name;
    type.registered = true;
    TypeBuilder builder(type);
    describe(builder);
    ComponentRegistry::instance().add(type);
    return true;
  }

  // Fields and operations of a registered base type apply to this one too.
  template <class Base>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>);
    type_.base = &component_type<Base>();
    return *this;
  }

  // Refuses content whose component `check` finds fault with: it returns
  // what is wrong ("" when nothing is), and the load stops there, naming
  // the file and the component's place.
  TypeBuilder& check(std::function<std::string(const C&)> check_component) {
    type_.check = [check_component](const Component& c) { return check_component(static_cast<const C&>(c)); };
    return *this;
  }

  template <class M, class Owner>
  TypeBuilder& field(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the type or a base");
    type_.fields.push_back(
        FieldInfo{std::move(name),
                  [member](Component& c, const nlohmann::json& value, LoadContext& context) {
                    FieldCodec<M>::read(value, static_cast<C&>(c).*member, context);
                  },
                  [member](const Component& c) { return FieldCodec<M>::write(static_cast<const C&>(c).*member); }});
    return *this;
  }

  // A field whose values must also keep to `rule` (a range, or names).
  template <class M, class Owner>
  TypeBuilder& field(std::string name, M Owner::*member, FieldRule rule) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the type or a base");
    type_.fields.push_back(
        FieldInfo{std::move(name),
                  [member, rule](Component& c, const nlohmann::json& value, LoadContext& context) {
                    M& field_value = static_cast<C&>(c).*member;
                    FieldCodec<M>::read(value, field_value, context);
                    codec_detail::check_rule(field_value, rule, value, context);
                  },
                  [member](const Component& c) { return FieldCodec<M>::write(static_cast<const C&>(c).*member); }});
    return *this;
  }

  // A field that `check` judges once read, for rules that depend on more
  // than the value (the scenes of the build list); it fails through the
  // context.
  template <class M, class Owner>
  TypeBuilder& field(std::string name, M Owner::*member, void (*validate)(const M&, LoadContext&)) {
    static_assert(std::is_base_of_v<Owner, C>, "the field must belong to the type or a base");
    type_.fields.push_back(
        FieldInfo{std::move(name),
                  [member, validate](Component& c, const nlohmann::json& value, LoadContext& context) {
                    M& field_value = static_cast<C&>(c).*member;
                    FieldCodec<M>::read(value, field_value, context);
                    validate(field_value, context);
                  },
                  [member](const Component& c) { return FieldCodec<M>::write(static_cast<const C&>(c).*member); }});
    return *this;
  }

  template <class R, class Owner>
  TypeBuilder& operation(std::string name, R (Owner::*function)()) {
    static_assert(std::is_base_of_v<Owner, C>);
    type_.operations.push_back(OperationInfo{
        std::move(name), [function](Component& c, const nlohmann::json&) { (static_cast<C&>(c).*function)(); },
        [](const nlohmann::json& argument) { return argument.is_null(); }});
    return *this;
  }

  // An operation with one plain argument (a number, flag or string).
  template <class R, class Owner, class Arg>
  TypeBuilder& operation(std::string name, R (Owner::*function)(Arg)) {
    static_assert(std::is_base_of_v<Owner, C>);
    using Value = std::remove_cvref_t<Arg>;
    type_.operations.push_back(OperationInfo{std::move(name),
                                             [function](Component& c, const nlohmann::json& argument) {
                                               (static_cast<C&>(c).*
                                                function)(argument.is_null() ? Value{} : argument.get<Value>());
                                             },
                                             [](const nlohmann::json& argument) { return accepts<Value>(argument); }});
    return *this;
  }

 private:
  template <class Value>
  static bool accepts(const nlohmann::json& argument) {
    if (argument.is_null()) return true;
    if constexpr (std::is_same_v<Value, bool>)
      return argument.is_boolean();
    else if constexpr (std::is_integral_v<Value>)
      return argument.is_number_integer();
    else if constexpr (std::is_floating_point_v<Value>)
      return argument.is_number();
    else if constexpr (std::is_same_v<Value, std::string>)
      return argument.is_string();
    else
      return false;
  }

  ComponentType& type_;
};

}  // namespace fm

// Registers a component type under its C++ name, with the fields and
// operations the following block gives to `type`.
#define FM_COMPONENT(Type)                                              \
  static void fm_describe_##Type(::fm::TypeBuilder<Type>& type);        \
  [[maybe_unused]] static const bool fm_registered_##Type =             \
      ::fm::TypeBuilder<Type>::register_as(#Type, &fm_describe_##Type); \
  static void fm_describe_##Type([[maybe_unused]] ::fm::TypeBuilder<Type>& type)
