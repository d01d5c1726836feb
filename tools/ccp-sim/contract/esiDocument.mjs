// CCP's published ESI description (esi-openapi.json beside this file) as a
// checker: which document route a versioned request path is an alias of, and
// whether a request and its answer are what the document describes.
import fs from 'node:fs';
import Ajv2020 from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';
import { isPublishedVersion, matchVersionedPath } from '../esi-routes.mjs';

export const document = JSON.parse(fs.readFileSync(new URL('./esi-openapi.json', import.meta.url), 'utf8'));

// Literal routes before templated ones, so "/characters/affiliation" is never
// read as "/characters/{character_id}".
const ROUTES = Object.keys(document.paths).sort((a, b) => a.split('{').length - b.split('{').length);

const ajv = new Ajv2020({ allErrors: true, strict: true });
addFormats(ajv);
// The document's own extensions and the OpenAPI members around its schemas.
ajv.addVocabulary([
  'openapi', 'info', 'servers', 'tags', 'paths', 'components',
  'x-common-model', 'x-enum-descriptions', 'x-cache-age', 'x-compatibility-date', 'x-cache-mode', 'x-rate-limit', 'x-required-roles',
]);
ajv.addSchema(document, 'esi');

const validators = new Map();
function validatorAt(pointer) {
  if (!validators.has(pointer)) validators.set(pointer, ajv.compile({ $ref: `esi#${pointer}` }));
  return validators.get(pointer);
}

const escapePointer = (text) => text.replace(/~/g, '~0').replace(/\//g, '~1');

function resolve(node) {
  let value = node;
  while (value && value.$ref) {
    value = value.$ref.slice(2).split('/').reduce((at, part) => at[part.replace(/~1/g, '/').replace(/~0/g, '~')], document);
  }
  return value;
}

/**
 * The document's operation (GET unless `method` says 'post') behind a versioned
 * request path ("/v5/corporations/1/?x=y"). Throws when the path is not a route
 * of the document or uses a version CCP never published for that method.
 */
export function operationOf(target, method = 'get') {
  const url = new URL(target, 'https://esi.invalid');
  const match = matchVersionedPath(url.pathname, ROUTES);
  if (!match) throw new Error(`${url.pathname} is not a route of CCP's published ESI document`);
  if (!isPublishedVersion(match.route, match.version, method)) {
    throw new Error(`${url.pathname}: CCP publishes no version ${match.version} of ${method.toUpperCase()} ${match.route}`);
  }
  const operation = document.paths[match.route][method];
  if (!operation) throw new Error(`${match.route} has no ${method.toUpperCase()} in CCP's published ESI document`);
  return { ...match, operation, pointer: `/paths/${escapePointer(match.route)}/${method}`, query: url.searchParams };
}

/** Problems with a JSON request body (empty when it is as the document asks). */
export function requestBodyProblems({ operation, pointer }, body) {
  if (!operation.requestBody?.content?.['application/json']) return ['the document takes no JSON body here'];
  const validate = validatorAt(`${pointer}/requestBody/content/application~1json/schema`);
  return validate(body) ? [] : [errorText(validate)];
}

function errorText(validate) {
  return ajv.errorsText(validate.errors, { separator: '; ' });
}

// A parameter arrives as text; numbers are read as numbers before the schema sees them.
function parameterValue(schema, text) {
  const type = resolve(schema)?.type;
  if ((type === 'integer' || type === 'number') && /^-?\d+(\.\d+)?$/.test(text)) return Number(text);
  return text;
}

/** Problems with the request's path and query parameters (empty when it is as the document asks). */
export function requestProblems({ operation, pointer, params, query }) {
  const problems = [];
  (operation.parameters ?? []).forEach((declared, index) => {
    const parameter = resolve(declared);
    if (parameter.in !== 'path' && parameter.in !== 'query') return;
    const text = parameter.in === 'path' ? params[parameter.name] : query.get(parameter.name);
    if (text == null) {
      if (parameter.required) problems.push(`missing required ${parameter.in} parameter ${parameter.name}`);
      return;
    }
    const at = declared.$ref ? `${declared.$ref.slice(1)}/schema` : `${pointer}/parameters/${index}/schema`;
    const validate = validatorAt(at);
    if (!validate(parameterValue(parameter.schema, text))) problems.push(`${parameter.name}=${text}: ${errorText(validate)}`);
  });
  const known = new Set((operation.parameters ?? []).map((p) => resolve(p).name));
  for (const name of query.keys()) if (!known.has(name)) problems.push(`query parameter ${name} is not in the document`);
  return problems;
}

const HTTP_DATE = /^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d{2}:\d{2}:\d{2} GMT$/;

/**
 * Problems with one answer to the request: status, body against the schema of
 * that status (errors against the Error schema), the headers the document names
 * (X-Pages, ETag) and the Expires date ORVELLA's caches read.
 */
export function responseProblems({ operation, pointer }, { status, headers, body }) {
  const declared = operation.responses[String(status)] ? String(status) : operation.responses.default ? 'default' : null;
  if (!declared) return [`status ${status} is not in the document`];
  const response = resolve(operation.responses[declared]);
  const problems = [];
  if (status === 304) {
    if (body !== '') problems.push('a 304 carries a body');
    return problems;
  }
  const content = response.content?.['application/json'];
  if (content) {
    let data;
    try {
      data = JSON.parse(body);
    } catch {
      return [`status ${status}: the body is not JSON`];
    }
    const validate = validatorAt(`${pointer}/responses/${declared}/content/application~1json/schema`);
    if (!validate(data)) problems.push(`status ${status} body: ${errorText(validate)}`);
  }
  if (status >= 200 && status < 300) {
    for (const name of Object.keys(response.headers ?? {})) {
      const value = headers.get(name);
      if (name === 'ETag' && !/^(W\/)?"[^"]+"$/.test(value ?? '')) problems.push(`ETag ${value} is not an entity tag`);
      if (name === 'X-Pages' && !/^[1-9]\d*$/.test(value ?? '')) problems.push(`X-Pages ${value} is not a page count`);
      if (name === 'Last-Modified' && !HTTP_DATE.test(value ?? '')) problems.push(`Last-Modified ${value} is not an HTTP date`);
    }
    const expires = headers.get('Expires');
    if (!HTTP_DATE.test(expires ?? '')) problems.push(`Expires ${expires} is not an HTTP date`);
  }
  return problems;
}

/** The scopes a route needs, or null for a public one. */
export function requiredScopes(operation) {
  const security = operation.security?.find((s) => s.OAuth2);
  return security ? security.OAuth2 : null;
}
