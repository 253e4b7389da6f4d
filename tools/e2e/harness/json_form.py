"""The layout of the harness's JSON files: objects one member a line,
lists of plain values on one line, so a diff shows what changed."""
import json


def dumps(value, indent=0):
    pad = " " * (indent + 1)
    if isinstance(value, dict) and value:
        members = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n" + " " * indent + "}"
    if isinstance(value, list) and any(isinstance(v, (dict, list)) for v in value):
        items = [pad + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    return json.dumps(value, ensure_ascii=False)
