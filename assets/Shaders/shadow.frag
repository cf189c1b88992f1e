#version 130
// The depth buffer is all the shadow pass keeps.

void main() {
}
