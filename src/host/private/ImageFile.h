// A look at a file before the dynamic loader maps it. The loader trusts an image's headers: a
// file cut short maps pages past its end, and touching them kills the process (SIGBUS).
#ifndef KIV_HOST_IMAGE_FILE_H
#define KIV_HOST_IMAGE_FILE_H

namespace host {

// NULL when the file is whole as far as its headers tell, or cannot be opened (the loader then
// says why); otherwise what is wrong with it, as a constant text for a person.
const char* imageFileProblem(const char* path);

} // namespace host

#endif // KIV_HOST_IMAGE_FILE_H
