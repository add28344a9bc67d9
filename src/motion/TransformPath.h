// TransformPath: an ordered chain of transforms forming a polyline in world space. For a world
// position it finds the matching point on the chain, the progress along it (0...1), the direction
// of travel and a blended rotation. Vertex positions are read live, so the path follows its vertices.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

namespace fs {

class TransformPath {
 public:
  // Segment i joins vertex i to vertex i + 1.
  struct Segment {
    Transform* StartPoint = nullptr;
    Transform* EndPoint = nullptr;
  };

  // The segments, each made from the vertex list as it is when that element is read.
  class SegmentRange {
   public:
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = Segment;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = Segment;
      iterator() = default;
      iterator(const TransformPath* path, size_t index) : _path(path), _index(index) {}
      Segment operator*() const { return _path->SegmentAt(_index); }
      iterator& operator++() {
        ++_index;
        return *this;
      }
      iterator operator++(int) {
        iterator old = *this;
        ++_index;
        return old;
      }
      // An iterator is at the end once no segment is left at its index.
      bool operator==(const iterator& o) const { return atEnd() == o.atEnd() && (atEnd() || _index == o._index); }

     private:
      bool atEnd() const { return !_path || _index >= _path->segmentCount(); }
      const TransformPath* _path = nullptr;
      size_t _index = 0;
    };
    explicit SegmentRange(const TransformPath* path) : _path(path) {}
    iterator begin() const { return {_path, 0}; }
    iterator end() const { return {}; }

   private:
    const TransformPath* _path;
  };

  void AddTransform(Transform& tr) { _transforms.emplace_back(&tr); }
  size_t vertexCount() const { return _transforms.size(); }
  size_t segmentCount() const { return _transforms.size() < 2 ? 0 : _transforms.size() - 1; }

  SegmentRange GetAllSegments() const { return SegmentRange(this); }
  float TotalLength() const;

  // The matching point on the polyline, the index of the segment it lies on and its distance from
  // that segment's start. A path without segments gives its only vertex (or the origin).
  void FindPoint(Vector3 point, int& baseIndex, float& leftLength, Vector3& correctedPoint) const;
  // Throws InvalidOperationException("Path Not Found") for a path without vertices.
  void Calculate(Vector3 point, Vector3& direction, float& normalized, Quaternion& angle,
                 Vector3& correctedPosition) const;
  Vector3 GetDirection(Vector3 point) const;

 private:
  Segment SegmentAt(size_t index) const;
  // The live vertex; a destroyed one is an InvalidOperationException.
  Transform& Vertex(size_t index) const;

  std::vector<Ref<Transform>> _transforms;
};

}  // namespace fs
