// Normals and planes of polygons, reversal of polylines, and point-in-polygon
// tests by the sum of angles.
//
// Normals are three doubles, not normalised unless stated; a Newell normal's
// length is twice the polygon's area. Record forms take the head of a
// primitive and the number of records readable from it (`available`); a
// primitive whose record count runs past that is read only up to it.
#pragma once

#include "geometry/primitive_record.h"

namespace geometry {

// Newell normal over the n - 1 edges from point i to point i + 1: there is
// no closing edge, so closed lists repeat their first point. Returns 1.
int CalcPolygonNormal(int n, const double* xs, const double* ys, const double* zs, double* nx,
                      double* ny, double* nz);

// (p3 - p2) x (p1 - p2). Returns 1.
int CalcPlaneNormal(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                    double y3, double z3, double* nx, double* ny, double* nz);

// Normal of an OBJ_POLYLINE or OBJ_3DPOLY (of a face with holes: of its
// first loop). Arc members add their start, middle and end points. 1, or 0
// for other kinds.
int CalcPolylineNormal(const PrimitiveRecord* head, int available, double* nx, double* ny,
                       double* nz);

// Reverses an OBJ_POLYLINE or OBJ_3DPOLY in place (each loop of a face):
// line members exchange their points, arc members toggle their direction
// bit, and the members are written back in reverse order; the head stays.
// 1, or 0 for other kinds or when memory runs out.
int ReversePolyline(PrimitiveRecord* head, int available);

// Reverses three parallel arrays in place. Returns 1.
int ReversePointArrays(int n, double* xs, double* ys, double* zs);

// 1 when (x, y) lies inside a closed OBJ_POLYLINE by the sum of angles over
// its line members (arc members do not count); 0 otherwise.
int IsPointInPolyline2D(double x, double y, const PrimitiveRecord* head, int available);

// 1 when the point lies inside a closed OBJ_3DPOLY: with plane_only in plan
// (x and y); otherwise after projecting it onto the polygon's plane.
int IsPointInPolygon3D(double x, double y, double z, const PrimitiveRecord* head, int available,
                       int plane_only);

// Moves the point along the unit normal onto the plane. Returns 1.
int ProjectPointToPlane(double* x, double* y, double* z, double px, double py, double pz,
                        double nx, double ny, double nz);

// 1 when some corner of the OBJ_3DPOLY turns against its normal; straight
// corners count as convex.
int IsPolygonConcave(const PrimitiveRecord* head, int available);

// Unsigned distance of the point from the plane; 0 for a zero normal.
double CalcPointPlaneDistance(double x, double y, double z, double px, double py, double pz,
                              double nx, double ny, double nz);

// The common line of two planes: 1 with its point nearest the origin and its
// direction n1 x n2; 0 for parallel planes (only the direction is written).
int IntersectPlanes(double px1, double py1, double pz1, double nx1, double ny1, double nz1,
                    double px2, double py2, double pz2, double nx2, double ny2, double nz2,
                    double* px, double* py, double* pz, double* dx, double* dy, double* dz);

}  // namespace geometry
