// DOS file and console calls the tools need (INT 21h handles).
#pragma once

#include <stdint.h>

const uint16_t NoFile = 0xFFFF;

uint16_t FileCreate(const char* name); // NoFile on failure
uint16_t FileOpen(const char* name);   // read only; NoFile on failure
// Writes length bytes from segment:offset (any segment).
bool FileWriteFar(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t length);
bool FileWrite(uint16_t handle, const void* data, uint16_t length);
bool FileWriteText(uint16_t handle, const char* text);
uint16_t FileRead(uint16_t handle, void* data, uint16_t length); // bytes read
void FileClose(uint16_t handle);
void PrintText(const char* text); // to standard output
