# The benchmark document (see wire_formats.wirram).
@0xc8f938f5b00ed6c7;

using Cxx = import "/capnp/c++.capnp";
$Cxx.namespace("wirra_perf::cp");

struct Child {
  label @0 :Text;
  count @1 :Int32;
}

struct Item {
  name @0 :Text;
  id @1 :Int32;
  flags @2 :UInt32;
  stamp @3 :Int64;
  score @4 :Float64;
  weight @5 :Float64;
  children @6 :List(Child);
  values @7 :List(Int32);
}

struct Document {
  title @0 :Text;
  revision @1 :UInt64;
  items @2 :List(Item);
}

struct Duration {
  microseconds @0 :Int64;
}

struct BufferDescription {
  timestamp @0 :Duration;
  duration @1 :Duration;
  isEndOfStream @2 :Bool;
  dataSize @3 :UInt32;
  isKeyFrame @4 :Bool;
  sideData @5 :Data;
  reserved7 @6 :Int64;
  frontDiscard @7 :Duration;
  backDiscard @8 :Duration;
}
